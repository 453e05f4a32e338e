// Rule j of level i, p(t) :- B, becomes
//   p_Pi(t) :- B, not rej_Pi_Rj(X).       (i < n - 1)
//   p_Pi(t) :- B.                         (i = n - 1; a fact gets "is_true"
//                                          with -min or -strict, else an
//                                          empty body)
// The lean mode has its own rules (rewrite/lean_rewriting.h).
#include "rewrite/update_rewriting.h"

#include "base/output.h"
#include "model/rule_text.h"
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
void rewriteUpdateProgram(RewrittenProgram& rewritten, const UpdateProgram& program, unsigned level,
                          unsigned programCount, const RewriteSettings& settings);
void addRewrittenRule(RewrittenProgram& rewritten, const Rule& rule, unsigned level, unsigned ruleNumber,
                      const std::optional<TermList>& vars, const BodyText& body, bool isLast,
                      const RewriteSettings& settings);
}  // namespace

Outcome rewriteUpdateSequence(const RewriteSettings& settings, RewrittenProgram& rewritten) {
  UpdateSequence& sequence = rewritten.model.updateSequence;
  if (settings.trace) writeErrLine("\nUpdate Rewriting.");
  auto programCount = static_cast<unsigned>(sequence.programs.size());
  layOutGeneratedNames(rewritten);
  // The large lists go to unnamed files as they grow, not to memory.
  startSpooling(rewritten.rules);
  startSpooling(rewritten.globalMinimalityConstraints);
  std::optional<Rejectability> lean;
  if (settings.mode == RewriteMode::Lean) {
    lean = analyseRejectability(rewritten.model);
  }
  for (unsigned level = 0; level < programCount; ++level) {
    if (lean) {
      rewriteLeanProgram(rewritten, sequence.programs[level], level, *lean, settings);
    } else {
      rewriteUpdateProgram(rewritten, sequence.programs[level], level, programCount, settings);
    }
    // Only -explain reads a program's rules once they are rewritten: a
    // large input's rules are not held beside their text.
    if (!settings.explain) sequence.programs[level].rules = RuleStore{};
    if (settings.strict) addStrictnessRules(rewritten, level + 1, settings);
    if (rewritten.names.failure) return rewritten.names.failure;
  }
  if (lean) {
    addLeanPropagationRules(rewritten, *lean, settings);
  } else {
    addPropagationRules(rewritten, programCount, settings);
  }
  if (testsMinimality(settings)) addMinimalityBase(rewritten, programCount, settings);
  if (settings.brookConstraints) addBrookConstraints(rewritten, settings);
  if (rewritten.names.failure) return rewritten.names.failure;
  if (settings.trace) writeErrLine("Update Rewriting finished.\n");
  return std::nullopt;
}

namespace {
void rewriteUpdateProgram(RewrittenProgram& rewritten, const UpdateProgram& program, unsigned level,
                          unsigned programCount, const RewriteSettings& settings) {
  bool isLast = level + 1 == programCount;
  RuleReader reader = readRulesFrom(program.rules);
  // Each rule is read one ahead, so that what rewriting it reads first is
  // asked for while the one before is rewritten.
  Rule rules[2];
  BodyText body;
  bool more = readRule(reader, rules[0]);
  for (std::size_t number = 0; !rewritten.names.failure && more; ++number) {
    const Rule& rule = rules[number % 2];
    more = readRule(reader, rules[(number + 1) % 2]);
    if (more) prefetchRewriting(rewritten, rules[(number + 1) % 2], level);
    auto vars = ruleVariables(rule);
    writeBodyText(rewritten, body, rule, settings.dialect);
    if (!isLast) addRejectionRule(rewritten, rule, level, static_cast<unsigned>(number), vars, body, settings);
    addRewrittenRule(rewritten, rule, level, static_cast<unsigned>(number), vars, body, isLast, settings);
  }
}
}  // namespace

namespace {
void addRewrittenRule(RewrittenProgram& rewritten, const Rule& rule, unsigned level, unsigned ruleNumber,
                      const std::optional<TermList>& vars, const BodyText& body, bool isLast,
                      const RewriteSettings& settings) {
  const Atom& head = rule.head->front();
  auto arity = static_cast<int32_t>(head.arguments ? head.arguments->size() : 0);
  const int32_t user = head.predicate;
  const int32_t update = updatePredicateOf(rewritten, user, false, level, arity);
  // The body as written, after the truth atom that a fact gets with -min or
  // -strict and before the rejection literal that the last level lacks; a
  // fact gets an empty body.
  const bool truth = !rule.body && isLast && testsMinimality(settings);
  const int32_t truthAtom = truth ? truthPredicate(rewritten) : 0;
  const bool rejected = !isLast;
  const int32_t rejection =
      rejected ? rejectionPredicateOf(rewritten, level, ruleNumber, static_cast<int32_t>(vars ? vars->size() : 0)) : 0;
  const Dialect dialect = settings.dialect;
  addElement(rewritten, rewritten.rules, settings, "rewritten rule", toRewrittenRules, [&](std::string& chunk) {
    TextWriter out(chunk);
    printUpdateAtom(out, dialect, rewritten.model.generated, update, user, false, level, head.arguments);
    for (std::size_t more = 1; more < rule.head->size(); ++more) {
      out.put(" v ");
      printAtom(out, dialect, rewritten.model.generated, (*rule.head)[more]);
    }
    out.put(" :- ");
    if (truth) printAtom(out, dialect, rewritten.model.generated, makeAtom(truthAtom));
    out.put(body.positive);
    if (!body.positive.empty() && !body.negative.empty()) out.put(", ");
    out.put(body.negative);
    if (rejected) {
      if (truth || !body.positive.empty() || !body.negative.empty()) out.put(", ");
      out.put(dialect == Dialect::Brook ? "~" : "not ");
      printRejectionAtom(out, rewritten.model.generated, rejection, level, ruleNumber, vars);
    }
    out.put('.');
  });
}
}  // namespace
