// Rule j of level i, p(t) :- B, becomes
//   p_Pi(t) :- B, not rej_Pi_Rj(X).       (i < n - 1)
//   p_Pi(t) :- B.                         (i = n - 1; a fact gets "is_true"
//                                          with -min or -strict, else an
//                                          empty body)
// The lean mode has its own rules (rewrite/lean_rewriting.h).
#include "rewrite/update_rewriting.h"

#include "base/output.h"
#include "rewrite/brook_constraints.h"
#include "rewrite/generated_names.h"
#include "rewrite/lean_propagation.h"
#include "rewrite/lean_rewriting.h"
#include "rewrite/minimality_rules.h"
#include "rewrite/propagation_rules.h"
#include "rewrite/rejectability.h"
#include "rewrite/rejection_rules.h"
#include "rewrite/rewritten_program.h"

namespace {
void rewriteUpdateProgram(UpdateProgram& program, unsigned level, unsigned programCount,
                          const RewriteSettings& settings);
void addRewrittenRule(Rule& rule, unsigned level, unsigned ruleNumber, const std::optional<TermList>& vars,
                      bool isLast, const RewriteSettings& settings);
}  // namespace

void resetRewriting() {
  resetGeneratedNames();
  resetRewrittenProgram();
}

Outcome rewriteUpdateSequence(UpdateSequence& sequence, const RewriteSettings& settings) {
  if (settings.trace) writeErrLine("\nUpdate Rewriting.");
  auto programCount = static_cast<unsigned>(sequence.programs.size());
  std::optional<Rejectability> lean;
  if (settings.mode == RewriteMode::Lean) {
    lean = analyseRejectability(sequence);
    // Growing the list by doubling would hold a large input's rules twice.
    rewrittenRules.reserve(rewrittenRules.size() + leanRuleCount(*lean) + 1);
  }
  for (unsigned level = 0; level < programCount; ++level) {
    if (lean) {
      rewriteLeanProgram(sequence.programs[level], level, *lean, settings);
    } else {
      rewriteUpdateProgram(sequence.programs[level], level, programCount, settings);
    }
    if (settings.strict) addStrictnessRules(level + 1, settings);
    if (rewriteFailure) return rewriteFailure;
  }
  if (lean) {
    addLeanPropagationRules(*lean, settings);
  } else {
    addPropagationRules(programCount, settings);
  }
  if (testsMinimality(settings)) addMinimalityBase(programCount, settings);
  if (settings.brookConstraints) addBrookConstraints(settings);
  if (rewriteFailure) return rewriteFailure;
  if (settings.trace) writeErrLine("Update Rewriting finished.\n");
  return std::nullopt;
}

namespace {
void rewriteUpdateProgram(UpdateProgram& program, unsigned level, unsigned programCount,
                          const RewriteSettings& settings) {
  bool isLast = level + 1 == programCount;
  for (std::size_t number = 0; number < program.rules.size() && !rewriteFailure; ++number) {
    Rule& rule = program.rules[number];
    auto vars = ruleVariables(rule);
    if (!isLast) addRejectionRule(rule, level, static_cast<unsigned>(number), vars, settings);
    addRewrittenRule(rule, level, static_cast<unsigned>(number), vars, isLast, settings);
  }
}
}  // namespace

namespace {
void addRewrittenRule(Rule& rule, unsigned level, unsigned ruleNumber, const std::optional<TermList>& vars,
                      bool isLast, const RewriteSettings& settings) {
  Atom& head = rule.head->front();
  auto arity = static_cast<int32_t>(head.arguments ? head.arguments->size() : 0);
  std::string update = updatePredicate(nameOf(predicates, head.predicate), level, arity);
  head.predicate = enterGeneratedPredicate(update, arity);
  if (!rule.body) {
    rule.body.emplace();
    if (isLast && testsMinimality(settings)) {
      addLiteral(*rule.body, positive(makeAtom(enterGeneratedPredicate(truthAtom(), 0))));
    }
  }
  if (!isLast) {
    auto varCount = static_cast<int32_t>(vars ? vars->size() : 0);
    int32_t rejection = enterGeneratedPredicate(rejectionPredicate(level, ruleNumber, varCount), varCount);
    addLiteral(*rule.body, negative(makeAtom(rejection, vars)));
  }
  rewrittenRules.push_back(rule);
  traceAdded(settings, "rewritten rule", rule, toRewrittenRules);
}
}  // namespace
