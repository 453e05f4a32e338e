// Per level L with -strict:   ok :- ok_PL.   eq_PL_R0 :- eq_P(L+1)_R0, not ok_PL.
// Once with -min or -strict:  :- not ok.    [eq_P(n+1)_R0 :- is_true.]
// and the truth fact in the rewritten program:  is_true :- .
#include "rewrite/minimality_rules.h"

#include "model/generated_names.h"
#include "rewrite/rewritten_program.h"

namespace {
// Builds the rules that demand ok and, for strictness, carry equality from one level down to the
// next. addStrictnessRules serves a single level, while addMinimalityBase adds what is needed
// once: the constraint, the start of the equality chain and the truth fact. Both pass through
// addMinimalityRule into the global minimality lists, except the truth fact, which joins the
// rewritten program's own rules.
Atom generatedAtom(int32_t predicate) { return makeAtom(predicate); }
}  // namespace

namespace {
// An empty head makes a global minimality constraint, any other a rule.
void addMinimalityRule(RewrittenProgram& rewritten, const std::vector<Atom>& head, const std::vector<Literal>& body,
                       const RewriteSettings& settings) {
  if (head.empty()) {
    Constraint constraint;
    for (const auto& literal : body) addLiteral(constraint.body, literal);
    addConstraint(rewritten, rewritten.globalMinimalityConstraints, settings, "minimaltiy (strictness) constraint",
                  constraint, toNoList);
    return;
  }
  Rule rule;
  rule.head = head;
  if (!body.empty()) {
    rule.body.emplace();
    for (const auto& literal : body) addLiteral(*rule.body, literal);
  }
  addRule(rewritten, rewritten.globalMinimalityRules, settings, "minimaltiy (strictness) rule", rule,
          toGlobalMinimalityRules);
}
}  // namespace

// With two programs, eq_P3_R0 gives eq_P2_R0 unless ok_P2 holds, and that gives eq_P1_R0 unless
// ok_P1 holds: an ok at one level cuts this chain for the levels below.
void addStrictnessRules(RewrittenProgram& rewritten, unsigned level, const RewriteSettings& settings) {
  Atom ok = generatedAtom(okPredicateOf(rewritten.names, rewritten.model));
  Atom okLevel = generatedAtom(okLevelPredicate(rewritten.names, rewritten.model, level));
  // One such rule per level makes ok a disjunction: a single ok_PL is enough to satisfy the
  // constraint.
  addMinimalityRule(rewritten, {ok}, {positive(okLevel)}, settings);

  Atom equal = generatedAtom(equalityPredicateOf(rewritten.names, rewritten.model, level, 0));
  Atom equalAbove = generatedAtom(equalityPredicateOf(rewritten.names, rewritten.model, level + 1, 0));
  Atom okLevelAgain = generatedAtom(okLevelPredicate(rewritten.names, rewritten.model, level));
  addMinimalityRule(rewritten, {equal}, {positive(equalAbove), negative(okLevelAgain)}, settings);
}

void addMinimalityBase(RewrittenProgram& rewritten, unsigned programCount, const RewriteSettings& settings) {
  Atom ok = generatedAtom(okPredicateOf(rewritten.names, rewritten.model));
  Atom truth = generatedAtom(truthPredicate(rewritten.names, rewritten.model));
  addMinimalityRule(rewritten, {}, {negative(ok)}, settings);
  if (settings.strict) {
    // The index must be programCount + 1, since addStrictnessRules at level programCount reads
    // exactly that predicate.
    Atom top = generatedAtom(equalityPredicateOf(rewritten.names, rewritten.model, programCount + 1, 0));
    addMinimalityRule(rewritten, {top}, {positive(truth)}, settings);
  }
  // Added without strict too, and with an empty body rather than an unset one.
  Rule fact;
  fact.head.emplace();
  fact.head->push_back(truth);
  fact.body.emplace();
  addRule(rewritten, rewritten.rules, settings, "truth fact", fact, toRewrittenRules);
}
