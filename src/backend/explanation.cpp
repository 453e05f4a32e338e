/*
 * Works out, for each rejection atom of an answer set, which rule it rejects and which rule
 * instances of later programs reject it, and turns both into text. The rules are first kept,
 * either moved out of the model or read in place, and indexed by head predicate and first head
 * argument; without that step no atom can be traced back to a rule. explainAnswerSet supplies the
 * naming of a rewritten program and hands over to explainRejections, which reads each atom back to
 * a place and values. A backtracking search then looks in the answer set for an applied instance
 * of each rule with the complementary head. Its binding survives a success and fills in the text
 * that is reported.
 */
#include "backend/explanation.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "model/atom_scan.h"
#include "model/generated_names.h"
#include "model/source_files.h"
#include "rewrite/lean_rewriting.h"
#include "rewrite/rewritten_program.h"

namespace {
// The level fills the high 32 bits and the predicate the low ones: level 2 and predicate 5 give 2
// * 2^32 + 5. The cast through uint32_t keeps a negative predicate from spreading its sign bits
// over the level.
uint64_t levelAndHead(unsigned level, int32_t predicate) {
  return (static_cast<uint64_t>(level) << 32) | static_cast<uint32_t>(predicate);
}

// What one explanation reads: the model, the rules kept for it and how
// the program the answer set is of names their rejections.
struct Explaining {
  const Model& model;
  KeptRules& kept;
  // Only references are held, so an Explaining must not outlive what it was made from.
  // firstFactWith passes a naming without functions, so nothing that factsWithHead reaches may
  // call it.
  const RejectionNaming& naming;
};

// The program number is not checked here: it must come from the index or have been compared with
// keptPrograms first.
const RuleStore& keptStore(const KeptRules& kept, unsigned program) {
  return kept.inPlace ? (*kept.inPlace)[program].rules : kept.programs[program];
}

std::size_t keptPrograms(const KeptRules& kept) {
  return kept.inPlace ? kept.inPlace->size() : kept.programs.size();
}

// Callers hold the returned rule in a local for as long as they use its head by reference or the
// literal pointers that searchOrder takes from its body.
Rule keptRule(const Explaining& run, unsigned program, unsigned rule) {
  return ruleAt(keptStore(run.kept, program), rule);
}

using Binding = std::vector<std::optional<std::string>>;

// The whole text must be a number in the range of long long: "12" and "-3" are integers, while
// "12a", an empty text and a number too large give nothing and count as other constants.
std::optional<long long> integerOf(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  long long value = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}

// The answer set's atoms by predicate name, each as its argument texts, and
// by predicate name and first argument, so that a literal whose first
// argument is bound is matched without a scan of its predicate's atoms.
struct AnswerIndex {
  std::unordered_map<std::string, std::vector<std::vector<std::string>>> byName;
  // The positions point into the list that byName holds for the same name, so that list may only
  // grow at its end.
  std::unordered_map<std::string, std::vector<std::size_t>> byFirstArgument;  // "name(first" -> positions
  // The upper end for #int(Z) with Z unbound. It starts at 0, so an answer set without positive
  // integers still offers 0.
  long long largestInteger = 0;
};

// p(a,b) is filed under "p(a". The parenthesis keeps p with first argument 1, "p(1", apart from a
// predicate named p1.
std::string firstArgumentKey(const std::string& name, const std::string& first) { return name + "(" + first; }

AnswerIndex indexAnswer(const AnswerAtoms& answer) {
  AnswerIndex index;
  for (const std::string& atom : answer.atoms) {
    std::size_t open = atom.find('(');
    std::string name = atom.substr(0, open);
    auto& entries = index.byName[name];
    std::vector<std::string> arguments;
    // For "p(a,3)" the parenthesis is at 1 and the size is 6, so the 3 characters "a,3" are split.
    // The size test keeps the length, size - open - 2, from wrapping below zero.
    if (open != std::string::npos && atom.size() > open + 1) {
      for (std::string_view argument : splitArguments(std::string_view(atom).substr(open + 1, atom.size() - open - 2))) {
        arguments.emplace_back(argument);
      }
    }
    // entries.size() is the position that these arguments take when they are appended below, so it
    // must be read before that.
    if (!arguments.empty()) index.byFirstArgument[firstArgumentKey(name, arguments.front())].push_back(entries.size());
    for (const std::string& argument : arguments) {
      auto number = integerOf(argument);
      if (number && *number > index.largestInteger) index.largestInteger = *number;
    }
    entries.push_back(std::move(arguments));
  }
  return index;
}

// Built-ins have the lowest predicate numbers. The range test comes first so that kindOf is not
// asked about a negative number.
bool isBuiltin(const Model& model, const Atom& atom) {
  return atom.predicate >= 0 && atom.predicate < model.builtinCount &&
         kindOf(model.predicates, atom.predicate) == PredicateKind::BuiltIn;
}

// A variable's value is its slot in the binding. A slot beyond the binding's end counts as
// unbound, which is why callers without values can pass an empty binding.
std::optional<std::string> termValue(const Model& model, const Term& term, const Binding& binding) {
  switch (term.kind) {
    case TermKind::Variable:
      if (static_cast<std::size_t>(term.value) < binding.size()) return binding[static_cast<std::size_t>(term.value)];
      return std::nullopt;
    case TermKind::Constant:
      return std::string(nameOf(model.constants, term.value));
    case TermKind::Integer:
      return std::to_string(term.value);
    case TermKind::Unset:
      break;
  }
  return std::nullopt;
}

// A variable that has no value is shown by its slot, so slot 2 prints as X2.
std::string termText(const Model& model, const Term& term, const Binding& binding) {
  auto value = termValue(model, term, binding);
  if (value) return *value;
  return "X" + std::to_string(term.value);
}

// The atom as the answer reader writes it: name(arg,arg).
std::string atomText(const Model& model, const Atom& atom, const Binding& binding) {
  // This text is looked up in the answer set's atoms as well as shown, so its spelling must match
  // theirs to the character: no space after a comma.
  std::string text(nameOf(model.predicates, atom.predicate));
  if (atom.arguments && !atom.arguments->empty()) {
    text += '(';
    bool first = true;
    for (const Term& term : *atom.arguments) {
      if (!first) text += ',';
      first = false;
      text += termText(model, term, binding);
    }
    text += ')';
  }
  return text;
}

// Built-ins as the input writes them: infix comparisons and "Z = X + Y".
std::string literalText(const Model& model, const Literal& literal, const Binding& binding) {
  const Atom& atom = literal.atom;
  if (!isBuiltin(model, atom)) return (literal.negated ? "not " : "") + atomText(model, atom, binding);
  std::vector<std::string> terms;
  for (const Term& term : *atom.arguments) terms.push_back(termText(model, term, binding));
  // A built-in's predicate number is also its position in builtinPredicates. Those with three
  // arguments keep the result last, so the arguments X, Y, Z of + print as "Z = X + Y".
  std::string name = builtinPredicates[atom.predicate].name;
  if (isComparison(static_cast<Builtin>(atom.predicate))) return terms[0] + " " + name + " " + terms[1];
  if (terms.size() == 3) return terms[2] + " = " + terms[0] + " " + name + " " + terms[1];
  std::string text = name + "(" + terms[0];
  for (std::size_t at = 1; at < terms.size(); ++at) text += "," + terms[at];
  return text + ")";
}

std::string ruleText(const Model& model, const Rule& rule, const Binding& binding) {
  std::string text;
  if (rule.head) {
    bool first = true;
    for (const Atom& atom : *rule.head) {
      if (!first) text += " v ";
      first = false;
      text += atomText(model, atom, binding);
    }
  }
  if (rule.body && !rule.body->literals.empty()) {
    text += " :- ";
    const auto& literals = rule.body->literals;
    // Back in the order written: the kept order has the positive literals
    // first, and the bits say where the negated ones stood.
    std::size_t positive = 0, negative = rule.body->firstNegative;
    // There is one bit for each of the first 32 body positions. A longer body is printed in the
    // kept order, positive literals first.
    const bool written = literals.size() <= 32;
    for (std::size_t at = 0; at < literals.size(); ++at) {
      if (at != 0) text += ", ";
      // With a, c, not b kept, firstNegative 2 and only bit 1 set, position 0 takes a, position 1
      // takes "not b" from index 2, and position 2 takes c: the text is "a, not b, c".
      bool negated = written ? ((rule.source.writtenNegatives >> at) & 1u) != 0 : at >= rule.body->firstNegative;
      // When the bits disagree with the number of negated literals, this line and the next switch
      // to the part that still has literals, so that each literal is printed once and neither
      // index leaves its part.
      if (negated && negative >= literals.size()) negated = false;
      if (!negated && positive >= rule.body->firstNegative) negated = true;
      text += literalText(model, literals[negated ? negative++ : positive++], binding);
    }
  }
  return text + ".";
}

// This is both the number of slots in a rule's binding and the arity of its own rejection atom.
std::size_t variableCount(const Rule& rule) {
  auto variables = ruleVariables(rule);
  return variables ? variables->size() : 0;
}


// clingo's order of terms: numbers, then constants, then strings.
int compareValues(const std::string& a, const std::string& b) {
  // Numbers are compared by value and the rest as text, so 9 comes before 10 although "10" is the
  // smaller text; 10 comes before abc, and abc before a quoted string.
  auto rank = [](const std::string& text) { return integerOf(text) ? 0 : (text.starts_with("\"") ? 2 : 1); };
  int rankA = rank(a), rankB = rank(b);
  if (rankA != rankB) return rankA < rankB ? -1 : 1;
  if (rankA == 0) {
    long long x = *integerOf(a), y = *integerOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// Binds an unbound variable term to value, or compares a bound one.
bool matchTerm(const Model& model, const Term& term, const std::string& value, Binding& binding,
               std::vector<std::size_t>& bound) {
  // A slot is entered in bound only when this call gives it its value. Undoing the list therefore
  // never clears a value that an earlier literal had set.
  if (term.kind == TermKind::Variable) {
    auto slot = static_cast<std::size_t>(term.value);
    if (slot >= binding.size()) binding.resize(slot + 1);
    if (binding[slot]) return *binding[slot] == value;
    binding[slot] = value;
    bound.push_back(slot);
    return true;
  }
  // A term without a value, such as an unset one, equals no text, so it does not match.
  return termValue(model, term, binding) == value;
}

// Takes back the newest bindings until keep of them are left, which returns the binding to the
// state in which bound had that size.
void unbind(Binding& binding, std::vector<std::size_t>& bound, std::size_t keep) {
  while (bound.size() > keep) {
    binding[bound.back()].reset();
    bound.pop_back();
  }
}

// The answer index goes by name alone, so the arity is compared here. A failure can leave bindings
// behind: p(X,X) against (a,b) binds X to a before b fails, and the caller has to undo that or
// drop the binding.
bool matchArguments(const Model& model, const Atom& atom, const std::vector<std::string>& values, Binding& binding,
                    std::vector<std::size_t>& bound) {
  std::size_t arity = atom.arguments ? atom.arguments->size() : 0;
  if (arity != values.size()) return false;
  if (arity == 0) return true;
  std::size_t at = 0;
  for (const Term& term : *atom.arguments) {
    if (!matchTerm(model, term, values[at++], binding, bound)) return false;
  }
  return true;
}

// A built-in with the values bound so far: comparisons need both sides;
// the generators bind what their bound operands determine.
bool holdsBuiltin(const Model& model, const Atom& atom, Binding& binding, std::vector<std::size_t>& bound) {
  std::vector<Term> terms(atom.arguments->begin(), atom.arguments->end());
  auto value = [&](std::size_t at) { return termValue(model, terms[at], binding); };
  // Nothing comes back for an unbound variable or a value that is not an integer, so arithmetic on
  // a constant such as abc makes the literal fail.
  auto number = [&](std::size_t at) { return integerOf(value(at)); };
  // A result computed from its operands, as clingo computes it; an operand
  // found from the others lies in the generators' range, from 0 up.
  auto give = [&](std::size_t at, long long result) {
    // If the target already has a value, this compares instead of binding, so 2 + 2 = 5 fails
    // here.
    return matchTerm(model, terms[at], std::to_string(result), binding, bound);
  };
  auto generate = [&](std::size_t at, long long result) { return result >= 0 && give(at, result); };
  int position = atom.predicate;
  // Exactly one side has a value here. It is matched as text, so X can also take a constant or a
  // string; with both sides known the comparison below decides.
  if (static_cast<Builtin>(position) == Builtin::Eq && value(0).has_value() != value(1).has_value()) {
    // X == 1 with X unbound gives X its value, as an assignment does.
    return value(0) ? matchTerm(model, terms[1], *value(0), binding, bound)
                    : matchTerm(model, terms[0], *value(1), binding, bound);
  }
  if (isComparison(static_cast<Builtin>(position))) {
    if (!value(0) || !value(1)) return false;
    int order = compareValues(*value(0), *value(1));
    // The case numbers are the positions of the comparisons in builtinPredicates and must follow
    // that table's order.
    switch (position) {
      case 0: return order == 0;
      case 1: return order != 0;
      case 2: return order < 0;
      case 3: return order > 0;
      case 4: return order <= 0;
      default: return order >= 0;
    }
  }
  std::string_view name = builtinPredicates[position].name;
  if (name == "#int") return number(0) && *number(0) >= 0;
  if (name == "#succ") {
    // #succ(0,Y) gives Y the value 1, while #succ(X,0) would need -1 and fails.
    if (number(0)) return generate(1, *number(0) + 1);
    return number(1) && generate(0, *number(1) - 1);
  }
  if (name == "+") {
    // With both operands known the result may be negative. An operand worked out from the result
    // may not: 5 + Y = 3 would need Y = -2 and fails.
    if (number(0) && number(1)) return give(2, *number(0) + *number(1));
    if (number(0) && number(2)) return generate(1, *number(2) - *number(0));
    return number(1) && number(2) && generate(0, *number(2) - *number(1));
  }
  if (name == "-") {
    // For X - Y = Z, the values X = 5 and Z = 3 give Y = 2, and Y = 2 and Z = 3 give X = 5.
    if (number(0) && number(1)) return give(2, *number(0) - *number(1));
    if (number(0) && number(2)) return generate(1, *number(0) - *number(2));
    return number(1) && number(2) && generate(0, *number(2) + *number(1));
  }
  // A divisor of 0 makes the literal fail before the division is reached.
  if (name == "/") return number(0) && number(1) && *number(1) != 0 && give(2, *number(0) / *number(1));
  // What is left is the product. It is computed from its two factors only; a factor is not worked
  // out from the result.
  return number(0) && number(1) && give(2, *number(0) * *number(1));
}

// Whether the built-in can be decided (or can bind what it binds) with the
// values bound so far.
bool decidable(const Model& model, const Atom& atom, const Binding& binding) {
  // This must agree with holdsBuiltin: a literal reported as decidable too early would fail in the
  // search, where waiting for another built-in could have bound its variables.
  std::size_t known = 0;
  std::vector<bool> has;
  for (const Term& term : *atom.arguments) {
    has.push_back(termValue(model, term, binding).has_value());
    if (has.back()) ++known;
  }
  switch (static_cast<Builtin>(atom.predicate)) {
    case Builtin::Eq:
      return known >= 1;
    case Builtin::Int:
      // #int with an unbound argument is not decidable; solve tries the integers for it once
      // nothing else can go on.
      return known == 1;
    case Builtin::Succ:
      return known >= 1;
    case Builtin::Plus:
    case Builtin::Minus:
      return known >= 2;
    case Builtin::Times:
    case Builtin::Divide:
      // The result alone does not help here, as both operands are needed to compute it.
      return has[0] && has[1];
    default:
      return known == 2;
  }
}

struct Search {
  const Model& model;
  const AnswerAtoms& answer;
  const AnswerIndex& index;
  // The pointers lead into the body of a rule that must outlive the search. solve reorders the
  // built-ins while it runs and restores the order before it returns.
  std::vector<const Literal*> order;
  Binding binding;
  // The slots in the order in which they were bound. Its size serves as the mark to which a failed
  // attempt is undone.
  std::vector<std::size_t> bound;
  std::function<bool()> accept;  // the last test, with every literal holding
};

// Goes depth first through the literals from position at. It stops at the first solution and
// leaves that solution's values in the binding; on failure the binding is as it was on entry, so
// the caller can try its next atom.
bool solve(Search& search, std::size_t at) {
  const Model& model = search.model;
  if (at == search.order.size()) return search.accept();
  const Literal& literal = *search.order[at];
  const std::size_t keep = search.bound.size();
  if (literal.negated) {
    // The atom is tested by its text, which is complete only when its variables have values. That
    // is why searchOrder puts these literals last.
    return search.answer.atoms.count(atomText(model, literal.atom, search.binding)) == 0 && solve(search, at + 1);
  }
  if (isBuiltin(model, literal.atom)) {
    // The built-ins come after the ordinary atoms; the first one that can
    // be decided now goes next.
    std::size_t next = at;
    // With X bound and the body Z = Y + 1, Y = X * 2, the sum knows one of its three terms and is
    // passed over. The product can be computed, goes first and binds Y, after which the sum is
    // decidable.
    while (next < search.order.size() && isBuiltin(model, search.order[next]->atom) && !search.order[next]->negated &&
           !decidable(model, search.order[next]->atom, search.binding)) {
      ++next;
    }
    // The loop also stops at the end of the order or at a negated literal, and then there is no
    // decidable built-in to run.
    if (next < search.order.size() && isBuiltin(model, search.order[next]->atom) && !search.order[next]->negated) {
      std::swap(search.order[at], search.order[next]);
      bool found = holdsBuiltin(model, search.order[at]->atom, search.binding, search.bound) && solve(search, at + 1);
      if (!found) unbind(search.binding, search.bound, keep);
      // Swapped back after success and failure alike, since the levels above rely on the order
      // they set up.
      std::swap(search.order[at], search.order[next]);
      return found;
    }
    // Only generators of unbound integers are left: #int(Z) takes the
    // integers up to the largest one that the answer set holds.
    const Atom& atom = literal.atom;
    if (builtinPredicates[atom.predicate].name != std::string_view("#int")) return false;
    // With 3 as the largest integer, 0, 1, 2 and 3 are tried in turn, each followed by the rest of
    // the body.
    for (long long candidate = 0; candidate <= search.index.largestInteger; ++candidate) {
      if (matchTerm(model, *atom.arguments->begin(), std::to_string(candidate), search.binding, search.bound) &&
          solve(search, at + 1)) {
        return true;
      }
      unbind(search.binding, search.bound, keep);
    }
    return false;
  }
  const std::string name(nameOf(model.predicates, literal.atom.predicate));
  auto entries = search.index.byName.find(name);
  if (entries == search.index.byName.end()) return false;
  // Undoes the bindings whether the atom itself did not match or a later literal failed, so the
  // next atom starts from the same state.
  auto tryValues = [&](const std::vector<std::string>& values) {
    if (matchArguments(model, literal.atom, values, search.binding, search.bound) && solve(search, at + 1)) return true;
    unbind(search.binding, search.bound, keep);
    return false;
  };
  // A literal whose arguments are all bound is one look-up; one whose first
  // argument is bound is matched against that argument's atoms only.
  std::optional<std::string> first;
  if (literal.atom.arguments && !literal.atom.arguments->empty()) {
    first = termValue(model, *literal.atom.arguments->begin(), search.binding);
  }
  if (first) {
    if (search.answer.atoms.count(atomText(model, literal.atom, search.binding)) != 0) return solve(search, at + 1);
    bool allBound = true;
    for (const Term& term : *literal.atom.arguments) {
      allBound = allBound && termValue(model, term, search.binding).has_value();
    }
    // All arguments are known and the atom is not in the answer set, so no other atom of the
    // predicate could match.
    if (allBound) return false;
    auto positions = search.index.byFirstArgument.find(firstArgumentKey(name, *first));
    if (positions == search.index.byFirstArgument.end()) return false;
    for (std::size_t position : positions->second) {
      if (tryValues(entries->second[position])) return true;
    }
    return false;
  }
  // Reached when the first argument is unbound or the literal has no arguments. An atom without
  // arguments is stored as an empty list, which matches at once.
  for (const auto& values : entries->second) {
    if (tryValues(values)) return true;
  }
  return false;
}

// Ordinary atoms first, as they bind; then built-ins; default negation last.
std::vector<const Literal*> searchOrder(const Model& model, const Rule& rule) {
  std::vector<const Literal*> order;
  // A fact yields an empty order, so solve goes straight to the accept test.
  if (!rule.body) return order;
  for (const Literal& literal : rule.body->literals) {
    if (!literal.negated && !isBuiltin(model, literal.atom)) order.push_back(&literal);
  }
  for (const Literal& literal : rule.body->literals) {
    if (!literal.negated && isBuiltin(model, literal.atom)) order.push_back(&literal);
  }
  for (const Literal& literal : rule.body->literals) {
    if (literal.negated) order.push_back(&literal);
  }
  return order;
}

FactsRejections& factsRejectionsRead(KeptRules& kept, const std::vector<FactsRejection>& made) {
  FactsRejections& facts = kept.facts;
  // The tables are filled once for each KeptRules and serve the later answer sets too. The list
  // passed on the first call must therefore be complete, as later ones are not looked at.
  if (facts.read) return facts;
  facts.read = true;
  for (const FactsRejection& rejection : made) {
    facts.headOf.emplace(rejection.name, rejection.headPredicate);
    facts.byLevelAndHead.emplace(levelAndHead(rejection.level, rejection.headPredicate), rejection.name);
  }
  return facts;
}

// The atom that rejects the rule at place with these values of its
// variables: for a ground fact that shares its rejection with the facts of
// its head and level, that rejection with the head's arguments.
std::string rejectionText(const Model& model, const RejectionPredicateName& name, const Rule& rule,
                          const Binding& binding, std::size_t arity) {
  // Two forms: a shared rejection of the fact p(a,b) carries the head's arguments, as in
  // name(a,b), while a rule's own rejection carries the values of its variables in slot order.
  std::string text = name.name;
  if (name.ofFacts) {
    const Atom& head = rule.head->front();
    if (!head.arguments) return text;
    char separator = '(';
    for (const Term& term : *head.arguments) {
      text += separator;
      text += termText(model, term, binding);
      separator = ',';
    }
    return text + ')';
  }
  if (arity == 0) return text;
  text += '(';
  for (std::size_t at = 0; at < arity; ++at) {
    if (at != 0) text += ',';
    // A slot without a value keeps its place as "_": arity 2 with only the first slot bound to a
    // gives name(a,_).
    text += at < binding.size() && binding[at] ? *binding[at] : "_";
  }
  return text + ')';
}

std::string rejectionOf(const Explaining& run, RulePlace place, const Rule& rule, const Binding& binding,
                        std::size_t arity) {
  return rejectionText(run.model, run.naming.nameOf(place, rule, arity), rule, binding, arity);
}

RuleReference referenceTo(const Explaining& run, RulePlace place, const Binding& binding) {
  const Model& model = run.model;
  const Rule rule = keptRule(run, place.program, place.rule);
  return RuleReference{place.program, place.rule, sourceFileName(run.model.sourceFiles, rule.source.file),
                       rule.source.line, ruleText(model, rule, binding)};
}

// The instance of the rule at place, with head arguments headValues, that is
// applied in the answer set, if there is one.
std::optional<RuleReference> appliedInstance(const Explaining& run, RulePlace place,
                                             const std::vector<std::string>& headValues, const AnswerAtoms& answer,
                                             const AnswerIndex& index) {
  const Model& model = run.model;
  const Rule rule = keptRule(run, place.program, place.rule);
  // No later program exists that could reject a rule of the last one, so its instances need no
  // rejection test.
  const bool newest = place.program + 1 == keptPrograms(run.kept);
  const std::size_t arity = variableCount(rule);
  Search search{model, answer, index, searchOrder(model, rule), Binding(arity), {}, {}};
  // Matching the head first fixes its variables to the rejected instance's values, so the body
  // search meets only instances with that very head.
  if (!matchArguments(model, rule.head->front(), headValues, search.binding, search.bound)) return std::nullopt;
  // The lambda refers to the search it is stored in, so it is set once search is in place, and
  // search must not be moved or copied afterwards.
  search.accept = [&]() {
    // A rule that is itself rejected rejects nothing. The test runs for each full instance: for p
    // :- q(X), if the instance with X = 1 is rejected, the search goes back and tries X = 2.
    return newest || answer.atoms.count(rejectionOf(run, place, rule, search.binding, arity)) == 0;
  };
  if (!solve(search, 0)) return std::nullopt;
  return referenceTo(run, place, search.binding);
}

// When factsHead is set, values are the arguments of the facts' head; otherwise they are the
// rule's variables by slot.
struct RejectionName {
  unsigned program = 0;
  unsigned rule = 0;
  std::optional<int32_t> factsHead;
  std::vector<std::string> values;
};

// "rej_P1_R4(a,b)": program and rule come from what the naming recorded.
std::optional<RejectionName> readRejection(const Explaining& run, const std::string& atom) {
  std::size_t open = atom.find('(');
  std::string_view name = std::string_view(atom).substr(0, open);
  std::optional<NamedRejection> named = run.naming.read(name);
  if (!named) return std::nullopt;
  RejectionName result;
  result.program = named->place.program;
  result.rule = named->place.rule;
  result.factsHead = named->factsHead;
  if (open != std::string::npos && atom.size() > open + 1) {
    for (std::string_view value : splitArguments(std::string_view(atom).substr(open + 1, atom.size() - open - 2))) {
      result.values.emplace_back(value);
    }
  }
  // The place was read from a name, so it is checked against the kept rules before anything uses
  // it as an index.
  if (result.program >= keptPrograms(run.kept) || result.rule >= ruleCount(keptStore(run.kept, result.program))) {
    return std::nullopt;
  }
  return result;
}

// Enters the rules of the kept programs from the first not yet indexed on.
void indexKeptRules(KeptRules& kept, const Model& model) {
  // Starting at kept.indexed lets programs added in place be entered later without entering the
  // earlier ones twice.
  for (auto program = static_cast<unsigned>(kept.indexed); program < keptPrograms(kept); ++program) {
    RuleReader reader = readRulesFrom(keptStore(kept, program));
    Rule read;
    for (unsigned rule = 0; readRule(reader, read); ++rule) {
      // A rule without a head is left out of the index, but the counter still moves on, so each
      // RulePlace stays the rule's position in its store.
      if (!read.head || read.head->empty()) continue;
      const Atom& head = read.head->front();
      HeadRules& entry = kept.byHead[head.predicate];
      // p(a,X) is filed under its first argument a; p(X,a) and a plain p go to the general list,
      // as their first argument is a variable or missing.
      auto first =
          head.arguments && !head.arguments->empty() ? termValue(model, *head.arguments->begin(), {}) : std::nullopt;
      (first ? entry.byFirstArgument[*first] : entry.general).push_back(RulePlace{program, rule});
    }
  }
  kept.indexed = keptPrograms(kept);
}
}  // namespace

// Takes the rules out of the model and leaves empty stores there, so whatever else reads the
// model's rules has to be done before. Anything kept earlier, the index included, is dropped.
void keepRulesForExplanation(KeptRules& kept, Model& model) {
  UpdateSequence& sequence = model.updateSequence;
  kept = KeptRules{};
  for (unsigned program = 0; program < sequence.programs.size(); ++program) {
    kept.programs.push_back(std::exchange(sequence.programs[program].rules, RuleStore{}));
  }
  indexKeptRules(kept, model);
}

// The rules stay in the model, which must outlive kept and leave the indexed rules in their
// places. A further call indexes just the programs added since.
void keepRulesInPlace(KeptRules& kept, const Model& model) {
  kept.inPlace = &model.updateSequence.programs;
  indexKeptRules(kept, model);
}

namespace {
// The rules whose head has the predicate and can have these arguments, in
// program and rule order.
std::vector<RulePlace> rulesWithHead(const Explaining& run, int32_t predicate,
                                     const std::vector<std::string>& headValues) {
  // The result is a list of candidates: just the first argument has been compared, and callers
  // still have to match the others.
  auto rules = run.kept.byHead.find(predicate);
  if (rules == run.kept.byHead.end()) return {};
  std::vector<RulePlace> places = rules->second.general;
  if (headValues.empty()) return places;
  auto matching = rules->second.byFirstArgument.find(headValues.front());
  if (matching == rules->second.byFirstArgument.end()) return places;
  places.insert(places.end(), matching->second.begin(), matching->second.end());
  // Both parts are already in program and rule order, because indexKeptRules appends in that
  // order, and the merge needs this. General places 0/2 and 1/0 with a matching 0/5 give 0/2, 0/5,
  // 1/0.
  std::inplace_merge(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(rules->second.general.size()),
                     places.end(), [](RulePlace a, RulePlace b) {
                       return a.program != b.program ? a.program < b.program : a.rule < b.rule;
                     });
  return places;
}

// Compares texts with an empty binding, so it is of use for heads without variables; factsWithHead
// tests sharesFactsRejection first.
bool hasValues(const Model& model, const Atom& head, const std::vector<std::string>& values) {
  if ((head.arguments ? head.arguments->size() : 0) != values.size()) return false;
  std::size_t at = 0;
  if (head.arguments) {
    for (const Term& term : *head.arguments) {
      if (termText(model, term, {}) != values[at++]) return false;
    }
  }
  return true;
}

// The facts of the program that share a rejection, with the head predicate
// and the arguments.
std::vector<RulePlace> factsWithHead(const Explaining& run, unsigned program, int32_t predicate,
                                     const std::vector<std::string>& values) {
  const Model& model = run.model;
  std::vector<RulePlace> facts;
  for (RulePlace place : rulesWithHead(run, predicate, values)) {
    // The order of rulesWithHead is kept, and firstFactWith depends on that when it takes the
    // front as the first fact.
    const Rule rule = keptRule(run, place.program, place.rule);
    if (place.program == program && sharesFactsRejection(rule) && hasValues(model, rule.head->front(), values)) {
      facts.push_back(place);
    }
  }
  return facts;
}
}  // namespace

std::vector<RejectedRule> explainAnswerSet(KeptRules& kept, const AnswerAtoms& answer, RewrittenProgram& rewritten) {
  if (answer.rejections.empty()) return {};
  const FactsRejections& facts = factsRejectionsRead(kept, rewritten.factsRejections);
  RejectionNaming naming;
  // Both functions hold references to rewritten and to the tables in kept, so naming must not be
  // used after this call.
  naming.read = [&](std::string_view name) -> std::optional<NamedRejection> {
    // With or without the suffix that keeps it apart from the user's names.
    std::optional<RejectionFacts> made = madeRejection(rewritten.names, rewritten.model, name);
    if (!made) return std::nullopt;
    NamedRejection named{RulePlace{made->level, made->rule}, std::nullopt};
    if (auto shared = facts.headOf.find(std::string(name)); shared != facts.headOf.end()) {
      named.factsHead = shared->second;
    }
    return named;
  };
  naming.nameOf = [&](RulePlace place, const Rule& rule, std::size_t arity) {
    // A fact whose level and head predicate have a shared name is looked up under that name; any
    // other rule gets the predicate made for its own place and arity.
    if (sharesFactsRejection(rule)) {
      auto shared = facts.byLevelAndHead.find(levelAndHead(place.program, rule.head->front().predicate));
      if (shared != facts.byLevelAndHead.end()) return RejectionPredicateName{shared->second, true};
    }
    return RejectionPredicateName{
        rejectionPredicate(rewritten.names, rewritten.model, place.program, place.rule, static_cast<int32_t>(arity)),
        false};
  };
  return explainRejections(kept, rewritten.model, answer, naming);
}

std::vector<RejectedRule> explainRejections(KeptRules& kept, const Model& model, const AnswerAtoms& answer,
                                            const RejectionNaming& naming) {
  const Explaining run{model, kept, naming};
  std::vector<RejectedRule> rejected;
  if (answer.rejections.empty()) return rejected;
  AnswerIndex index = indexAnswer(answer);
  for (const std::string& atom : answer.rejections) {
    auto name = readRejection(run, atom);
    // An atom that the naming does not know, or whose place is outside the kept rules, is left out
    // of the explanation.
    if (!name) continue;
    const Rule rule = keptRule(run, name->program, name->rule);
    const Atom& head = rule.head->front();
    // Each of the facts a shared rejection stands for is rejected; its
    // arguments are their head's.
    std::vector<RulePlace> places{RulePlace{name->program, name->rule}};
    Binding binding;
    if (name->factsHead) {
      places = factsWithHead(run, name->program, *name->factsHead, name->values);
      if (places.empty()) continue;
    } else {
      // The atom's values are in slot order, so the first value goes to variable 0 and so on.
      binding.assign(name->values.begin(), name->values.end());
    }
    // The head's arguments in this instance, which a rejecting rule's head
    // must have too.
    const Rule instance = keptRule(run, places.front().program, places.front().rule);
    const Atom& instanceHead = instance.head->front();
    std::vector<std::string> headValues;
    if (instanceHead.arguments) {
      for (const Term& term : *instanceHead.arguments) headValues.push_back(termText(model, term, binding));
    }
    std::vector<RuleReference> rejectedBy;
    auto complement = find(model.predicates, complementName(nameOf(model.predicates, head.predicate)));
    // If the model has no predicate with the complementary name, the rule is still reported, with
    // an empty rejectedBy.
    if (complement) {
      for (RulePlace place : rulesWithHead(run, *complement, headValues)) {
        // Only a rule of a later program can reject this one; those of the same or an earlier
        // program are passed over.
        if (place.program <= name->program) continue;
        // At most one instance is reported for each rejecting rule, the first that the search
        // finds.
        auto applied = appliedInstance(run, place, headValues, answer, index);
        if (applied) rejectedBy.push_back(std::move(*applied));
      }
    }
    for (RulePlace place : places) {
      std::string reported = atom;
      // Without reportedAs the atom is reported as the answer set has it; with it, the atom is
      // written anew under the name given for each place.
      if (naming.reportedAs) {
        const Rule placed = keptRule(run, place.program, place.rule);
        const std::size_t arity = variableCount(placed);
        reported = rejectionText(model, naming.reportedAs(place, placed, arity), placed, binding, arity);
      }
      rejected.push_back(RejectedRule{referenceTo(run, place, binding), std::move(reported), rejectedBy});
    }
  }
  // Being stable, the sort leaves several rejected instances of one rule in the order of
  // answer.rejections.
  std::stable_sort(rejected.begin(), rejected.end(), [](const RejectedRule& a, const RejectedRule& b) {
    return a.rule.program != b.rule.program ? a.rule.program < b.rule.program : a.rule.rule < b.rule.rule;
  });
  return rejected;
}

// The naming stays empty because the look-up goes by program, head predicate and argument texts,
// and no rejection name is read or made.
std::optional<unsigned> firstFactWith(KeptRules& kept, const Model& model, unsigned program, int32_t predicate,
                                      const std::vector<std::string>& values) {
  const RejectionNaming unnamed;
  const Explaining run{model, kept, unnamed};
  std::vector<RulePlace> facts = factsWithHead(run, program, predicate, values);
  if (facts.empty()) return std::nullopt;
  return facts.front().rule;
}

std::string rulePlaceText(const RuleReference& reference) {
  return reference.file + ":" + std::to_string(reference.line) + " (program " + std::to_string(reference.program) +
         ") " + reference.text;
}

// Gives one line for each rejected rule, in the form "Rejected A  by B  and C", where each letter
// stands for a rulePlaceText.
std::vector<std::string> explanationLines(const std::vector<RejectedRule>& rejected) {
  if (rejected.empty()) return {"No rule rejected."};
  std::vector<std::string> lines;
  for (const RejectedRule& entry : rejected) {
    std::string line = "Rejected " + rulePlaceText(entry.rule);
    if (entry.rejectedBy.empty()) line += "  by no rule found";
    bool first = true;
    for (const RuleReference& by : entry.rejectedBy) {
      line += first ? "  by " : "  and ";
      first = false;
      line += rulePlaceText(by);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}
