/*
 * Turns the levels, constraints and query added since the last step into the text of one solver
 * step. rewriteSessionStep drives it: addProgram writes rules that hold unless their rejection
 * link does, findRejections matches new heads against older complementary ones, and addRejections
 * defines the open link and opens a next one for later steps. SessionRewriting carries levels,
 * rules, fact groups and open links between steps, so earlier text is extended, not rewritten.
 * sessionNeedsFreshStart has to be asked before the step is made, because rewriteSessionStep moves
 * the marks it compares with.
 */
#include "rewrite/session_rewriting.h"

#include <algorithm>
#include <map>
#include <set>

#include "model/generated_names.h"
#include "model/predicate_complements.h"
#include "model/rule_store.h"
#include "model/rule_text.h"
#include "model/step_text.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/lean_rewriting.h"

namespace {
// Whether two argument lists, each of its own rule (their variables kept
// apart), have a common instance.
bool unifiable(const std::optional<TermList>& a, const std::optional<TermList>& b) {
  // A missing list counts as size 0, so two atoms without arguments unify. For (X, X) and (1, Y),
  // X is bound to 1, then its class joins Y's and takes the 1 along: true. For (X, X) and (1, 2)
  // the second bind finds 1 where 2 is asked: false.
  const std::size_t size = a ? a->size() : 0;
  if (size != (b ? b->size() : 0)) return false;
  // Each variable (of side 0 or 1) stands for a class; a class may be bound
  // to one value.
  std::map<std::pair<int, int32_t>, std::pair<int, int32_t>> parent;
  std::map<std::pair<int, int32_t>, Term> value;
  auto root = [&](std::pair<int, int32_t> key) {
    for (auto found = parent.find(key); found != parent.end(); found = parent.find(key)) key = found->second;
    return key;
  };
  auto bind = [&](std::pair<int, int32_t> key, const Term& term) {
    auto [at, added] = value.emplace(root(key), term);
    return added || at->second == term;
  };
  for (std::size_t i = 0; i < size; ++i) {
    const Term& x = (*a)[i];
    const Term& y = (*b)[i];
    const bool xVariable = x.kind == TermKind::Variable, yVariable = y.kind == TermKind::Variable;
    if (!xVariable && !yVariable) {
      if (!(x == y)) return false;
    } else if (xVariable && yVariable) {
      auto rx = root({0, x.value}), ry = root({1, y.value});
      if (rx == ry) continue;
      auto vx = value.find(rx), vy = value.find(ry);
      if (vx != value.end() && vy != value.end() && !(vx->second == vy->second)) return false;
      parent[rx] = ry;
      if (vx != value.end()) {
        // The value moves to the new root, since lookups ask the root alone; if ry already has
        // one, it is equal and emplace leaves it.
        value.emplace(ry, vx->second);
        value.erase(rx);
      }
    } else if (!bind(xVariable ? std::pair{0, x.value} : std::pair{1, y.value}, xVariable ? y : x)) {
      return false;
    }
  }
  return true;
}

bool isGround(const std::optional<TermList>& arguments) {
  if (!arguments) return true;
  return std::none_of(arguments->begin(), arguments->end(),
                      [](const Term& term) { return term.kind == TermKind::Variable; });
}

std::string argumentsText(const Model& model, const std::optional<TermList>& arguments) {
  std::string text;
  {
    TextWriter out(text);
    printArguments(out, model.generated, arguments);
  }
  return text;
}


// The text of one step while it is made.
struct StepText {
  std::string rules;
  std::string externals;
  std::string shows;
  std::string rejections;
};

// Passed through the helpers of one step. session is changed while the text is made, and later
// helpers read the names, rules and links that earlier ones noted there.
struct StepMaker {
  SessionRewriting& session;
  const Model& model;
  unsigned step = 0;
  StepText text;
  std::set<int32_t> viewed;  // the predicates this step's bodies read
};

const DialectText& dialectOf(const StepMaker& maker) { return dialectText(maker.session.dialect); }

// A name as the dialect spells it: brook writes "-p" as "NEG_p".
std::string spelled(const StepMaker& maker, std::string name) {
  const std::string_view negation = dialectOf(maker).classicalNegation;
  // Only the leading sign is exchanged, so brook gets "NEG_p_P3" for "-p_P3".
  if (name.starts_with('-') && negation != "-") name.replace(0, 1, negation);
  return name;
}

std::string notText(const StepMaker& maker) { return std::string(dialectOf(maker).defaultNegation); }

std::string levelName(StepMaker& maker, int32_t predicate, unsigned level) {
  return spelled(maker, levelPredicateName(maker.session.names, maker.model, predicate, level));
}

void addLine(std::string& section, const std::string& line) {
  section += line;
  section += '\n';
}

// B' and B'+ of a body, with the step's views for the user's predicates.
std::pair<std::string, std::string> bodyText(StepMaker& maker, const Body& body) {
  std::string full, positive;
  for (std::size_t i = 0; i < body.literals.size(); ++i) {
    const Literal& literal = body.literals[i];
    std::string text;
    if (kindOf(maker.model.predicates, literal.atom.predicate) == PredicateKind::BuiltIn) {
      printLiteral(text, maker.session.dialect, maker.model.generated, literal);
    } else {
      maker.viewed.insert(literal.atom.predicate);
      // Kept for sessionNeedsFreshStart: this step's view covers only the levels known now, so a
      // later head that unifies with this atom would be missing from it.
      maker.session.bodyAtoms[literal.atom.predicate].push_back(literal.atom.arguments);
      text = (literal.negated ? notText(maker) : "") +
             spelled(maker, viewPredicateName(maker.session.names, maker.model, literal.atom.predicate, maker.step)) +
             argumentsText(maker.model, literal.atom.arguments);
    }
    full += (full.empty() ? "" : ", ") + text;
    // Literals before firstNegative form the positive part. With q(X), not r(X) and firstNegative
    // 1, full gets both literals and positive gets the one of q.
    if (i < body.firstNegative) positive += (positive.empty() ? "" : ", ") + text;
  }
  return {full, positive};
}

std::string ruleText(const std::string& head, const std::string& body) {
  return body.empty() ? head + "." : head + " :- " + body + ".";
}

std::string linkAtom(StepMaker& maker, unsigned level, unsigned number, unsigned link, const std::string& arguments) {
  return linkPredicateName(maker.session.names, maker.model, level, number, link) + arguments;
}

// The first link stands for the rule's rejection: shown under
// showRejections, and named for minimality.
void noteRejection(StepMaker& maker, const std::string& link, const std::string& arguments, std::size_t arity,
                   SessionRejection rejection) {
  SessionRewriting& session = maker.session;
  // The line is level, link name and arity, so a rule of level 0 with two variables starts with 0
  // and ends with 2. Link 1 is enough, as addRejections lets a link follow from the next one: it
  // holds whenever a later one does.
  if (session.minimal || session.strict) {
    addLine(maker.text.rejections, std::to_string(rejection.level) + " " + link + " " + std::to_string(arity));
  }
  if (!session.showRejections) return;
  addLine(maker.text.shows, link + arguments + " :- " + link + arguments + ".");
  session.rejections.emplace(link, rejection);
}

void noteHeadLevel(SessionRewriting& session, int32_t predicate, unsigned level) {
  // Levels have to come in ascending order: comparing with the last one then suffices to leave out
  // duplicates, and the list stays sorted for the binary searches in addConsistencyConstraints and
  // rewriteSessionStep.
  std::vector<unsigned>& levels = session.headLevels[predicate];
  if (levels.empty() || levels.back() != level) levels.push_back(level);
}

// The rules of one program: its rules that are no ground facts, then the
// rules of its groups of facts.
void addProgram(StepMaker& maker, const UpdateProgram& program, unsigned level,
                std::vector<std::size_t>& newFacts) {
  SessionRewriting& session = maker.session;
  std::unordered_map<int32_t, std::size_t> groupOf;
  RuleReader reader = readRulesFrom(program.rules);
  Rule rule;
  // number counts the facts too, so it is the rule's place in its program; sessionRejectionName
  // needs the same number to arrive at the same link.
  for (unsigned number = 0; readRule(reader, rule); ++number) {
    const Atom& head = rule.head->front();
    const std::string arguments = argumentsText(maker.model, head.arguments);
    if (sharesFactsRejection(rule)) {
      // The index is taken before the group is pushed, so it is the place the group gets. Later
      // facts of the same predicate find the entry and only add their atom; the group keeps the
      // number of its first fact.
      auto [at, added] = groupOf.emplace(head.predicate, session.facts.size());
      if (added) {
        SessionFacts group;
        group.level = level;
        group.first = number;
        group.head = head.predicate;
        group.facts = factsPredicateName(session.names, maker.model, level, number);
        session.factsByHead[head.predicate].push_back(session.facts.size());
        newFacts.push_back(session.facts.size());
        session.facts.push_back(std::move(group));
      }
      addLine(maker.text.rules, session.facts[at->second].facts + arguments + ".");
      continue;
    }
    SessionRule kept;
    kept.level = level;
    kept.number = number;
    kept.head = head.predicate;
    kept.arguments = head.arguments;
    kept.variables = ruleVariables(rule);
    if (rule.body) std::tie(kept.body, kept.positiveBody) = bodyText(maker, *rule.body);
    // kept.body stays without the rejection literal, because addRejections reuses it as the
    // condition for rejecting. At level 1, p(X) :- q(X) becomes a rule for p_P1(X) whose body is
    // the view of q and the negated link 1 of X.
    std::string body = kept.body;
    const std::string vars = argumentsText(maker.model, kept.variables);
    body += (body.empty() ? "" : ", ") + notText(maker) + linkAtom(maker, level, number, 1, vars);
    noteRejection(maker, linkAtom(maker, level, number, 1, ""), vars, kept.variables ? kept.variables->size() : 0,
                  SessionRejection{level, number, std::nullopt});
    addLine(maker.text.rules, ruleText(levelName(maker, head.predicate, level) + arguments, body));
    session.rulesByHead[head.predicate].push_back(session.rules.size());
    session.rules.push_back(std::move(kept));
  }
  // One rule serves the whole group: facts p(1) and p(2) of level 0 give two atoms of the facts
  // predicate and a single rule for p_P0(X0), which asks for the facts atom of X0 and for link 1
  // of X0 not to hold.
  for (auto [predicate, index] : groupOf) {
    const SessionFacts& group = session.facts[index];
    const std::string vars = argumentsText(maker.model, variableList(arityOf(maker.model.predicates, predicate)));
    addLine(maker.text.rules, levelName(maker, predicate, level) + vars + " :- " + group.facts + vars + ", " +
                                  notText(maker) + linkAtom(maker, level, group.first, 1, vars) + ".");
    noteRejection(maker, linkAtom(maker, level, group.first, 1, ""), vars,
                  static_cast<std::size_t>(arityOf(maker.model.predicates, predicate)),
                  SessionRejection{level, group.first, predicate});
  }
}

// Which older rules and instances of facts the step's heads may reject,
// and at which levels.
struct Rejections {
  // The sets merge heads: two heads of one level that hit the same rule lead to one rejection
  // rule. Instances are keyed by group index and argument text, the text later written after the
  // link name.
  std::map<std::size_t, std::set<unsigned>> rules;
  std::map<std::pair<std::size_t, std::string>, std::set<unsigned>> instances;
};

void findRejections(StepMaker& maker, const UpdateProgram& program, unsigned level, Rejections& found) {
  const Model& model = maker.model;
  SessionRewriting& session = maker.session;
  RuleReader reader = readRulesFrom(program.rules);
  Rule rule;
  while (readRule(reader, rule)) {
    const Atom& head = rule.head->front();
    auto complement = find(model.predicates, complementName(nameOf(model.predicates, head.predicate)));
    if (!complement) continue;
    if (auto rules = session.rulesByHead.find(*complement); rules != session.rulesByHead.end()) {
      for (std::size_t index : rules->second) {
        const SessionRule& older = session.rules[index];
        // Only strictly older levels: p and -p of one level do not reject each other. The step's
        // own rules are in the session by now, so a step that adds levels 2 and 3 also finds rules
        // of 2 rejected by 3.
        if (older.level < level && unifiable(older.arguments, head.arguments)) found.rules[index].insert(level);
      }
    }
    auto groups = session.factsByHead.find(*complement);
    if (groups == session.factsByHead.end()) continue;
    for (std::size_t index : groups->second) {
      const SessionFacts& group = session.facts[index];
      if (group.level >= level) continue;
      if (isGround(head.arguments)) {
        // A ground head names its instance outright. Whether the group holds that fact is not
        // looked up here; the facts atom in the group's level rule decides it.
        found.instances[{index, argumentsText(model, head.arguments)}].insert(level);
        continue;
      }
      // Each fact of the group that the head unifies with.
      RuleReader facts = readRulesFrom(model.updateSequence.programs[group.level].rules);
      // The facts are read again from the program of the group's level, so earlier programs have
      // to stay in the model at their places. A head -p(X, 1) against p(a, 1) and p(b, 2) records
      // (a, 1) only.
      Rule fact;
      while (readRule(facts, fact)) {
        const Atom& factHead = fact.head->front();
        if (factHead.predicate == group.head && sharesFactsRejection(fact) &&
            unifiable(factHead.arguments, head.arguments)) {
          found.instances[{index, argumentsText(model, factHead.arguments)}].insert(level);
        }
      }
    }
  }
}

// Defines the open link of each rejected rule and instance from the levels
// that may reject it, and opens the next.
void addRejections(StepMaker& maker, const Rejections& found, std::set<std::size_t>& linkedRules,
                   std::map<std::size_t, std::vector<std::string>>& touched) {
  SessionRewriting& session = maker.session;
  const Model& model = maker.model;
  for (const auto& [index, levels] : found.rules) {
    SessionRule& older = session.rules[index];
    const std::string vars = argumentsText(model, older.variables);
    const std::string link = linkAtom(maker, older.level, older.number, older.openLink, vars);
    const int32_t complement = *find(model.predicates, complementName(nameOf(model.predicates, older.head)));
    const std::string arguments = argumentsText(model, older.arguments);
    for (unsigned level : levels) {
      // The link holds when the older rule's body holds and the complement is true at that level.
      // With open link 1 and rejecting levels 2 and 3, link 1 gets two such rules, and below a
      // third that derives it from link 2.
      std::string body = older.body;
      body += (body.empty() ? "" : ", ") + levelName(maker, complement, level) + arguments;
      addLine(maker.text.rules, ruleText(link, body));
    }
    // Moves on only after link was built from the old number. The old link is now defined, so the
    // new one is left open, and linkedRules makes rewriteSessionStep declare it external.
    ++older.openLink;
    addLine(maker.text.rules, link + " :- " + linkAtom(maker, older.level, older.number, older.openLink, vars) + ".");
    linkedRules.insert(index);
  }
  for (const auto& [instance, levels] : found.instances) {
    const auto& [index, arguments] = instance;
    SessionFacts& group = session.facts[index];
    // Each instance has its own chain starting at link 1, so p(1) may be at link 3 while p(2) was
    // never rejected.
    auto [at, added] = group.openLinks.emplace(arguments, 1);
    const std::string link = linkAtom(maker, group.level, group.first, at->second, arguments);
    const int32_t complement = *find(model.predicates, complementName(nameOf(model.predicates, group.head)));
    for (unsigned level : levels) {
      addLine(maker.text.rules, link + " :- " + levelName(maker, complement, level) + arguments + ".");
    }
    ++at->second;
    const std::string next = linkAtom(maker, group.level, group.first, at->second, arguments);
    addLine(maker.text.rules, link + " :- " + next + ".");
    addLine(maker.text.externals, next + ".");
    // 2 means this was the instance's first rejection, so link 1 just got its definition. For a
    // group made in this same step, rewriteSessionStep then leaves the instance out of the group's
    // external link 1.
    if (at->second == 2) touched[index].push_back(arguments);
  }
}
}  // namespace

std::string sessionRejectionName(SessionRewriting& session, const Model& model, unsigned level, unsigned number,
                                 const Rule& rule, bool& ofFacts) {
  ofFacts = false;
  const int32_t head = rule.head->front().predicate;
  // Facts share the link of their group, which has the number of its first fact: if p(1) is rule 0
  // and p(2) rule 4 of a level, both get the name made for 0. Other rules keep their own number.
  // The name is the key noteRejection stores under.
  if (sharesFactsRejection(rule)) {
    auto groups = session.factsByHead.find(head);
    if (groups != session.factsByHead.end()) {
      for (std::size_t index : groups->second) {
        if (session.facts[index].level != level) continue;
        ofFacts = true;
        number = session.facts[index].first;
        break;
      }
    }
  }
  return linkPredicateName(session.names, model, level, number, 1);
}

bool sessionNeedsFreshStart(const SessionRewriting& session, const Model& model) {
  if (session.steps == 0) return false;
  // Only predicates new since the last step matter here, as sessionName kept clear of those it
  // could see.
  for (int32_t predicate = session.predicatesKnown; predicate < count(model.predicates); ++predicate) {
    if (isSessionName(session.names, nameOf(model.predicates, predicate))) return true;
  }
  const auto& programs = model.updateSequence.programs;
  for (std::size_t level = session.levels; level < programs.size(); ++level) {
    RuleReader reader = readRulesFrom(programs[level].rules);
    Rule rule;
    while (readRule(reader, rule)) {
      const Atom& head = rule.head->front();
      auto read = session.bodyAtoms.find(head.predicate);
      if (read == session.bodyAtoms.end()) continue;
      for (const auto& arguments : read->second) {
        // A body that read q(1) is not disturbed by a new head q(2), but it is by q(1) or q(X):
        // the view it reads has no rule for the new level.
        if (unifiable(arguments, head.arguments)) return true;
      }
    }
  }
  return false;
}

namespace {
// Where p and -p are plain atoms of the dialect, what clingo's classical
// negation does for tarn: a level that derives both has no answer set.
// Across levels rejection keeps them apart.
void addConsistencyConstraints(StepMaker& maker, const std::set<int32_t>& heads, unsigned first) {
  const Model& model = maker.model;
  for (int32_t predicate : heads) {
    const std::string_view name = nameOf(model.predicates, predicate);
    // The pair is handled from p's side, which gives one constraint for a level. Where both are
    // heads at a new level, p is in heads as well, so skipping -p loses nothing.
    if (name.starts_with('-')) continue;
    auto complement = find(model.predicates, complementName(name));
    if (!complement) continue;
    const std::vector<unsigned>& levels = maker.session.headLevels[predicate];
    const std::vector<unsigned>& others = maker.session.headLevels[*complement];
    const std::string vars = argumentsText(model, variableList(arityOf(model.predicates, predicate)));
    // Starts at the step's first new level, as older levels were handled in their own step. With
    // levels 0, 2 and 3 and first 2, it looks at 2 and 3.
    for (auto level = std::lower_bound(levels.begin(), levels.end(), first); level != levels.end(); ++level) {
      if (!std::binary_search(others.begin(), others.end(), *level)) continue;
      addLine(maker.text.rules, ":- " + levelName(maker, predicate, *level) + vars + ", " +
                                    levelName(maker, *complement, *level) + vars + ".");
    }
  }
}

// The query atom's rules: one for each level with rules of the goal's
// predicate; none where it has none, and the solver then knows no such atom.
std::string addQuery(StepMaker& maker, const SessionQuery& query) {
  // The goal "p(a)" splits into "p" and "(a)"; without a bracket the whole goal is the name.
  const std::size_t open = query.goal.find('(');
  const std::string name = query.goal.substr(0, open);
  const std::string arguments = open == std::string::npos ? "" : query.goal.substr(open);
  const std::string atom = sessionName(maker.session.names, maker.model, sessionQueryName(maker.step));
  auto predicate = find(maker.model.predicates, name);
  auto levels = predicate ? maker.session.headLevels.find(*predicate) : maker.session.headLevels.end();
  if (levels != maker.session.headLevels.end()) {
    for (unsigned level : levels->second) {
      addLine(maker.text.rules, atom + " :- " + levelName(maker, *predicate, level) + arguments + ".");
    }
  }
  return (query.brave ? " brave " : " cautious ") + atom;
}
}  // namespace

// Covers the levels from session.levels to the end of the update sequence. Head levels are noted
// first, all programs are added before rejections are sought, and views are written once the
// bodies of rules and constraints have been read. With no new level the step still takes new
// constraints and the query.
std::string rewriteSessionStep(SessionRewriting& session, const Model& model,
                               const std::optional<SessionQuery>& query) {
  StepMaker maker{session, model, session.steps, {}, {}};
  const auto& programs = model.updateSequence.programs;
  const auto first = session.levels;
  const auto end = static_cast<unsigned>(programs.size());
  // The levels of the step's heads come first: its views read them.
  std::set<int32_t> heads;
  for (unsigned level = first; level < end; ++level) {
    RuleReader reader = readRulesFrom(programs[level].rules);
    Rule rule;
    while (readRule(reader, rule)) {
      noteHeadLevel(session, rule.head->front().predicate, level);
      heads.insert(rule.head->front().predicate);
    }
  }
  const std::size_t firstRule = session.rules.size();
  std::vector<std::size_t> newFacts;
  for (unsigned level = first; level < end; ++level) addProgram(maker, programs[level], level, newFacts);
  for (std::size_t i = session.constraints; i < model.rewrittenConstraints.size(); ++i) {
    addLine(maker.text.rules, ":- " + bodyText(maker, model.rewrittenConstraints[i].body).first + ".");
  }
  if (dialectOf(maker).negationIsAtom) addConsistencyConstraints(maker, heads, first);
  Rejections found;
  for (unsigned level = first; level < end; ++level) findRejections(maker, programs[level], level, found);
  std::set<std::size_t> linkedRules;
  std::map<std::size_t, std::vector<std::string>> touched;
  addRejections(maker, found, linkedRules, touched);
  // The open links of the step's own rules and of those it rejected.
  for (std::size_t index = firstRule; index < session.rules.size(); ++index) linkedRules.insert(index);
  for (std::size_t index : linkedRules) {
    const SessionRule& rule = session.rules[index];
    // linkedRules is a set, so a rule both new and rejected in this step gets one external, for
    // the link open now. The positive body limits its instances.
    addLine(maker.text.externals, ruleText(linkAtom(maker, rule.level, rule.number, rule.openLink,
                                                    argumentsText(model, rule.variables)),
                                           rule.positiveBody));
  }
  for (std::size_t index : newFacts) {
    const SessionFacts& group = session.facts[index];
    const std::string vars = argumentsText(model, variableList(arityOf(model.predicates, group.head)));
    std::string condition = group.facts + vars;
    // With p(1) and p(2) at level 0 and -p(1) at level 1 in the same step, the instances are just
    // (1): link 1 stays external for 2, while for 1 link 2 was opened instead.
    if (auto instances = touched.find(index); instances != touched.end()) {
      // Those the step defined are no longer external.
      const std::string name = touchedPredicateName(session.names, model, group.level, group.first);
      for (const std::string& arguments : instances->second) addLine(maker.text.rules, name + arguments + ".");
      condition += ", " + notText(maker) + name + vars;
    }
    addLine(maker.text.externals, ruleText(linkAtom(maker, group.level, group.first, 1, vars), condition));
  }
  for (int32_t predicate : maker.viewed) {
    const std::string vars = argumentsText(model, variableList(arityOf(model.predicates, predicate)));
    const std::string view = spelled(maker, viewPredicateName(session.names, model, predicate, maker.step)) + vars;
    auto levels = session.headLevels.find(predicate);
    if (levels == session.headLevels.end()) continue;
    // Levels of older steps are included: if q heads rules at levels 0 and 2, the view gets two
    // rules.
    for (unsigned level : levels->second) {
      addLine(maker.text.rules, view + " :- " + levelName(maker, predicate, level) + vars + ".");
    }
  }
  for (int32_t predicate : heads) {
    const std::vector<unsigned>& levels = session.headLevels[predicate];
    const std::string vars = argumentsText(model, variableList(arityOf(model.predicates, predicate)));
    // Just the new levels, as older ones were shown by their own step. A one-place p new at level
    // 2 gets p(X0) :- p_P2(X0).
    for (auto level = std::lower_bound(levels.begin(), levels.end(), first); level != levels.end(); ++level) {
      addLine(maker.text.shows, spelled(maker, std::string(nameOf(model.predicates, predicate))) + vars + " :- " +
                                    levelName(maker, predicate, *level) + vars + ".");
    }
  }
  // Has to run before the rules are moved into text, since it adds lines to them, and after the
  // head levels are noted, so that the goal sees the new levels.
  const std::string asked = query ? addQuery(maker, *query) : std::string();
  // The marks move on at the end: the next step, and sessionNeedsFreshStart before it, look at
  // what lies beyond them.
  session.levels = end;
  session.constraints = model.rewrittenConstraints.size();
  session.predicatesKnown = count(model.predicates);
  ++session.steps;
  std::string text = std::move(maker.text.rules);
  text += externalSection;
  text += '\n';
  text += maker.text.externals;
  text += showSection;
  text += '\n';
  text += maker.text.shows;
  if (session.minimal || session.strict) {
    text += rejectionSection;
    text += '\n';
    text += maker.text.rejections;
    text += minimalityLine;
    // strict wins if both are set.
    text += session.strict ? " strict\n" : " minimal\n";
  }
  text += solveSection;
  text += asked;
  text += '\n';
  return text;
}
