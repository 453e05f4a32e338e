// A rule p(t) :- B of level i is rejected when the complement of p holds at
// level i + 1 while B holds:
//   rej_Pi_Rj(X) :- B+, -p_P(i+1)(t), B-.
// With -min (and -strict, which adds eq_P(i+2)_R0) its rejection may only
// appear in a test model where the candidate rejects it too:
//   :- rej_Pi_Rj(X), [eq_P(i+2)_R0,] not mrej_Pi_Rj(X).
#include "rewrite/rejection_rules.h"

#include <span>

#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/generated_names.h"
#include "rewrite/rewritten_program.h"

void writeBodyText(const RewrittenProgram& rewritten, BodyText& text, const Rule& rule, Dialect dialect) {
  text.positive.clear();
  text.negative.clear();
  if (!rule.body) return;
  const std::span<const Literal> literals(rule.body->literals);
  printLiterals(text.positive, dialect, rewritten.model.generated, literals.first(rule.body->firstNegative), ", ");
  printLiterals(text.negative, dialect, rewritten.model.generated, literals.subspan(rule.body->firstNegative), ", ");
}

void addRejectionRule(RewrittenProgram& rewritten, const Rule& rule, unsigned level, unsigned ruleNumber,
                      const std::optional<TermList>& vars, const BodyText& body, const RewriteSettings& settings) {
  auto arity = static_cast<int32_t>(vars ? vars->size() : 0);
  int32_t rejectionIndex = rejectionPredicateOf(rewritten, level, ruleNumber, arity);

  const Atom& head = rule.head->front();
  auto headArity = static_cast<int32_t>(head.arguments ? head.arguments->size() : 0);

  int32_t complementIndex = updatePredicateOf(rewritten, head.predicate, true, level + 1, headArity);
  // Written from the pieces: the complement joins the positive literals of
  // the body, after them and before the negated ones.
  const Dialect dialect = settings.dialect;
  addElement(rewritten, rewritten.rules, settings, "rejection rule", toRewrittenRules, [&](std::string& chunk) {
    TextWriter out(chunk);
    printRejectionAtom(out, rewritten.model.generated, rejectionIndex, level, ruleNumber, vars);
    out.put(" :- ");
    if (!body.positive.empty()) {
      out.put(body.positive);
      out.put(", ");
    }
    printUpdateAtom(out, dialect, rewritten.model.generated, complementIndex, head.predicate, true, level + 1,
                    head.arguments);
    if (!body.negative.empty()) {
      out.put(", ");
      out.put(body.negative);
    }
    out.put('.');
  });

  if (testsMinimality(settings)) addRejectionConstraint(rewritten, rejectionIndex, level + 1, arity, settings);
}

void addRejectionConstraint(RewrittenProgram& rewritten, int32_t rejection, unsigned level, int32_t arity,
                            const RewriteSettings& settings) {
  const Literal minimality =
      negative(makeAtom(minimalityRejectionOf(rewritten, rejection, arity), variableList(arity)));
  const int32_t equalityIndex = settings.strict ? equalityPredicateOf(rewritten, level + 1, 0) : 0;
  const Dialect dialect = settings.dialect;
  // Written from the pieces, positive literals first.
  addElement(rewritten, rewritten.globalMinimalityConstraints, settings, "minimaltiy (strictness) rejction constraint",
             toGlobalMinimalityConstraints, [&](std::string& chunk) {
               TextWriter out(chunk);
               out.put(":- ");
               printAtom(out, dialect, rewritten.model.generated, Atom{rejection, minimality.atom.arguments});
               if (settings.strict) {
                 out.put(", ");
                 printAtom(out, dialect, rewritten.model.generated, makeAtom(equalityIndex));
               }
               out.put(", ");
               printLiteral(out, dialect, rewritten.model.generated, minimality);
               out.put('.');
             });
}
