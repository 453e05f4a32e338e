// Rule j of level i, p(t) :- B, in the lean mode:
//   H(t) :- B.                                          (cannot be rejected)
//   rej_Pi_Rj(X) :- B+, C(t), B-.   H(t) :- B, not rej_Pi_Rj(X).
//   H(t) :- B, not C(t).                                (no rejection atoms)
// H is p_Pi for a rule whose instances an older rule's rejection reads, p
// otherwise; C is -p_P(i+1) when -p goes through its levels, -p otherwise.
// The ground facts of one head predicate and level that can be rejected
// share rules (H = p_Pi when any of them needs it: p_Pi goes down to p):
//   fact_Pi_Rj(t).  ...                                 (j: the first fact)
//   rej_Pi_Rj(X) :- fact_Pi_Rj(X), C(X).   H(X) :- fact_Pi_Rj(X), not rej_Pi_Rj(X).
//   H(X) :- fact_Pi_Rj(X), not C(X).                    (no rejection atoms)
// Rejection atoms are left out unless -min, -strict or -explain reads them:
// given B, rej_Pi_Rj(X) holds exactly when C(t) does.
#include "rewrite/lean_rewriting.h"

#include <unordered_map>

#include "model/generated_names.h"
#include "rewrite/rejection_rules.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/rewritten_rule.h"

namespace {
struct LeanHead {
  int32_t predicate = 0;  // H
  int32_t complement = 0;  // C
};

int32_t arityOfHead(const Atom& head) { return static_cast<int32_t>(head.arguments ? head.arguments->size() : 0); }

int32_t headPredicate(RewrittenProgram& rewritten, const Rejectability& analysis, unsigned level, std::size_t rule,
                      const Atom& head) {
  if (!derivesUpdatePredicate(analysis, level, rule, head.predicate)) return head.predicate;
  return updatePredicateOf(rewritten.names, rewritten.model, head.predicate, false, level, arityOfHead(head));
}

// C of a rule that can be rejected.
int32_t complementPredicate(RewrittenProgram& rewritten, const Rejectability& analysis, unsigned level,
                            const Atom& head) {
  const PredicateTable& predicates = rewritten.model.predicates;
  int32_t arity = arityOfHead(head);
  std::string complement = complementName(nameOf(predicates, head.predicate));
  auto known = find(predicates, complement);
  if (known && goesThroughLevels(analysis, *known)) {
    return updatePredicateOf(rewritten.names, rewritten.model, head.predicate, true, level + 1, arity);
  }
  return enterGeneratedPredicate(rewritten.names, rewritten.model, complement, arity);
}

// A rule as read, its head renamed: it cannot be rejected.
void addToRules(RewrittenProgram& rewritten, const Rule& rule, const RewriteSettings& settings) {
  addRule(rewritten, rewritten.rules, settings, rewrittenRuleEntry, rule, toRewrittenRules);
}

// rej_Pi_Rj(vars) :- B+, C, B-. (the rejection rule's one shape; text is
// B's), listed for the minimality machinery (factsOf: the head predicate
// of facts that share it), and with -min or -strict its constraint;
// returns rej_Pi_Rj(vars).
Atom addRejection(RewrittenProgram& rewritten, unsigned level, unsigned rule, const std::optional<TermList>& vars,
                  std::optional<int32_t> factsOf, const BodyText& text, const Atom& complement,
                  const RewriteSettings& settings) {
  auto arity = static_cast<int32_t>(vars ? vars->size() : 0);
  int32_t index = rejectionPredicateOf(rewritten.names, rewritten.model, level, rule, arity);
  const GeneratedPredicates& generated = rewritten.model.generated;
  if (factsOf) rewritten.factsRejections.push_back(FactsRejection{predicateName(generated, index), level, *factsOf});
  addElement(rewritten, rewritten.rules, settings, rejectionRuleEntry, toRewrittenRules, [&](std::string& chunk) {
    TextWriter out(chunk);
    writeRejectionRule(out, generated, index, level, rule, vars, text, [&](TextWriter& complementText) {
      printAtom(complementText, settings.dialect, generated, complement);
    });
  });
  if (testsMinimality(settings)) addRejectionConstraint(rewritten, index, level + 1, arity, settings);
  return makeAtom(index, vars);
}

// H(t) v H2 ... :- B, not R. (the rewritten rule's one shape; text is
// B's): R is the rejection atom, or C(t) itself.
void addRejectedByRule(RewrittenProgram& rewritten, const Atom& head, std::span<const Atom> otherHeads,
                       const BodyText& text, const Atom& rejectedBy, const RewriteSettings& settings) {
  const GeneratedPredicates& generated = rewritten.model.generated;
  const Dialect dialect = settings.dialect;
  addElement(rewritten, rewritten.rules, settings, rewrittenRuleEntry, toRewrittenRules, [&](std::string& chunk) {
    TextWriter out(chunk);
    writeRewrittenRule(
        out, dialect, generated, otherHeads, std::nullopt, text, true,
        [&](TextWriter& headText) { printAtom(headText, dialect, generated, head); },
        [&](TextWriter& rejectedText) { printAtom(rejectedText, dialect, generated, rejectedBy); });
  });
}

// rule becomes H(t) :- B, not R.
void addRejectableRule(RewrittenProgram& rewritten, Rule& rule, unsigned level, unsigned number, const LeanHead& lean,
                       const RewriteSettings& settings) {
  Atom& head = rule.head->front();
  Atom rejectedBy = makeAtom(lean.complement, head.arguments);
  BodyText text;
  writeBodyText(rewritten, text, rule, settings.dialect);
  if (keepsRejectionAtoms(settings)) {
    rejectedBy = addRejection(rewritten, level, number, ruleVariables(rule), std::nullopt, text, rejectedBy, settings);
  }
  head.predicate = lean.predicate;
  addRejectedByRule(rewritten, head, std::span<const Atom>(*rule.head).subspan(1), text, rejectedBy, settings);
}

// The facts of one head predicate at one level that can be rejected.
struct FactGroup {
  int32_t predicate = 0;  // of the facts as read
  LeanHead lean;
  unsigned first = 0;
  int32_t facts = 0;  // fact_Pi_Rj
};

void addGroupRules(RewrittenProgram& rewritten, const FactGroup& group, unsigned level,
                   const RewriteSettings& settings) {
  int32_t arity = arityOf(rewritten.model.predicates, group.predicate);
  auto vars = variableList(arity);
  Atom rejectedBy = makeAtom(group.lean.complement, vars);
  BodyText text;
  writeBodyText(rewritten, text, makeBody(positive(makeAtom(group.facts, vars))), settings.dialect);
  if (keepsRejectionAtoms(settings)) {
    rejectedBy = addRejection(rewritten, level, group.first, vars, group.predicate, text, rejectedBy, settings);
  }
  addRejectedByRule(rewritten, makeAtom(group.lean.predicate, vars), {}, text, rejectedBy, settings);
}
}  // namespace

bool sharesFactsRejection(const Rule& rule) {
  if (rule.body && !rule.body->literals.empty()) return false;
  const Atom& head = rule.head->front();
  if (!head.arguments) return true;
  for (const Term& term : *head.arguments) {
    if (term.kind == TermKind::Variable) return false;
  }
  return true;
}

void rewriteLeanProgram(RewrittenProgram& rewritten, const UpdateProgram& program, unsigned level,
                        const Rejectability& analysis, const RewriteSettings& settings) {
  std::vector<FactGroup> groups;
  std::unordered_map<int32_t, std::size_t> groupOf;  // by head predicate
  RuleReader reader = readRulesFrom(program.rules);
  Rule rule;  // each rule read in turn, changed as it is rewritten
  for (std::size_t number = 0; !rewritten.names.failure && readRule(reader, rule); ++number) {
    Atom& head = rule.head->front();
    if (!canBeRejected(analysis, level, number)) {
      head.predicate = headPredicate(rewritten, analysis, level, number, head);
      addToRules(rewritten, rule, settings);
      continue;
    }
    if (!sharesFactsRejection(rule)) {
      LeanHead lean{headPredicate(rewritten, analysis, level, number, head),
                    complementPredicate(rewritten, analysis, level, head)};
      addRejectableRule(rewritten, rule, level, static_cast<unsigned>(number), lean, settings);
      continue;
    }
    auto [at, added] = groupOf.emplace(head.predicate, groups.size());
    if (added) {
      int32_t arity = arityOfHead(head);
      auto first = static_cast<unsigned>(number);
      LeanHead lean{head.predicate, complementPredicate(rewritten, analysis, level, head)};
      groups.push_back(FactGroup{head.predicate, lean, first,
                                 factsPredicateOf(rewritten.names, rewritten.model, level, first, arity)});
    }
    FactGroup& group = groups[at->second];
    if (group.lean.predicate == head.predicate) {
      group.lean.predicate = headPredicate(rewritten, analysis, level, number, head);
    }
    head.predicate = group.facts;
    addToRules(rewritten, rule, settings);
  }
  for (const FactGroup& group : groups) {
    if (rewritten.names.failure) return;
    addGroupRules(rewritten, group, level, settings);
  }
}
