// A rule p(t) :- B of level i is rejected when the complement of p holds at
// level i + 1 while B holds:
//   rej_Pi_Rj(X) :- B+, -p_P(i+1)(t), B-.
// With -min (and -strict, which adds eq_P(i+2)_R0) its rejection may only
// appear in a test model where the candidate rejects it too:
//   :- rej_Pi_Rj(X), [eq_P(i+2)_R0,] not mrej_Pi_Rj(X).
#include "rewrite/rejection_rules.h"

#include <span>

#include "model/generated_names.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/rewritten_program.h"

// A rule without a body must still leave both strings empty: a BodyText reused from the previous
// rule would otherwise pass that rule's literals on to this one.
void writeBodyText(const RewrittenProgram& rewritten, BodyText& text, const Rule& rule, Dialect dialect) {
  if (rule.body) {
    writeBodyText(rewritten, text, *rule.body, dialect);
  } else {
    text.positive.clear();
    text.negative.clear();
  }
}

// The split relies on the body keeping its positive literals before its negated ones, with
// firstNegative the index where the second part starts, at most the number of literals. For a, b,
// not c it is 2, so first(2) gives a and b, and subspan(2) gives not c; a body with no negated
// literal leaves negative empty.
void writeBodyText(const RewrittenProgram& rewritten, BodyText& text, const Body& body, Dialect dialect) {
  text.positive.clear();
  text.negative.clear();
  const std::span<const Literal> literals(body.literals);
  printLiterals(text.positive, dialect, rewritten.model.generated, literals.first(body.firstNegative), ", ");
  printLiterals(text.negative, dialect, rewritten.model.generated, literals.subspan(body.firstNegative), ", ");
}

// Needs a rule with a non-empty head, since the first head atom is read unchecked. The two arities
// differ: for p(X) :- q(X, Y) the rejection predicate takes arity 2, one argument per rule
// variable, while the complement takes the head's own 1.
void nameRejectionRule(RewrittenProgram& rewritten, RejectionNames& names, const Rule& rule, unsigned level,
                       unsigned ruleNumber, int32_t arity) {
  names.rejection = rejectionPredicateOf(rewritten.names, rewritten.model, level, ruleNumber, arity);
  const Atom& head = rule.head->front();
  auto headArity = static_cast<int32_t>(head.arguments ? head.arguments->size() : 0);
  names.complement = updatePredicateOf(rewritten.names, rewritten.model, head.predicate, true, level + 1, headArity);
}

// Takes rewritten as const and so makes no names: nameRejectionRule must have filled names first.
// The complement gets the head's own argument list, which ties the rejection to the same instance
// of the head that the body is evaluated for.
void renderRejectionRule(std::string& out, const RewrittenProgram& rewritten, Dialect dialect,
                         const RejectionNames& names, const Rule& rule, unsigned level, unsigned ruleNumber,
                         const std::optional<TermList>& vars, const BodyText& body) {
  const Atom& head = rule.head->front();
  const GeneratedPredicates& generated = rewritten.model.generated;
  TextWriter text(out);
  writeRejectionRule(text, generated, names.rejection, level, ruleNumber, vars, body, [&](TextWriter& complement) {
    printUpdateAtom(complement, dialect, generated, names.complement, head.predicate, true, level + 1, head.arguments);
  });
}

// Reads names.rejection, which must be set before the call.
void nameRejectionConstraint(RewrittenProgram& rewritten, RejectionNames& names, unsigned level, int32_t arity,
                             const RewriteSettings& settings) {
  names.minimality = minimalityRejectionOf(rewritten.names, rewritten.model, names.rejection, arity);
  // The level passed is already one above the rejected rule's, so a rule of level 1 arrives here
  // with 2 and gets the equality predicate of level 3. Without strict the 0 is never printed.
  names.equality = settings.strict ? equalityPredicateOf(rewritten.names, rewritten.model, level + 1, 0) : 0;
}

void renderRejectionConstraint(std::string& out, const RewrittenProgram& rewritten, const RejectionNames& names,
                               int32_t arity, const RewriteSettings& settings) {
  const Dialect dialect = settings.dialect;
  // One variable list serves both atoms, so the constraint compares the two rejections for the
  // same instance. With arity 0 there is no list and both are written without arguments.
  const Literal minimality = negative(makeAtom(names.minimality, variableList(arity)));
  // Written from the pieces, positive literals first.
  TextWriter text(out);
  text.put(":- ");
  printAtom(text, dialect, rewritten.model.generated, Atom{names.rejection, minimality.atom.arguments});
  if (settings.strict) {
    text.put(", ");
    printAtom(text, dialect, rewritten.model.generated, makeAtom(names.equality));
  }
  text.put(", ");
  printLiteral(text, dialect, rewritten.model.generated, minimality);
  text.put('.');
}

void addRejectionConstraint(RewrittenProgram& rewritten, const RejectionNames& names, int32_t arity,
                            const RewriteSettings& settings) {
  addElement(rewritten, rewritten.globalMinimalityConstraints, settings, rejectionConstraintEntry,
             toGlobalMinimalityConstraints,
             [&](std::string& chunk) { renderRejectionConstraint(chunk, rewritten, names, arity, settings); });
}

void addRejectionConstraint(RewrittenProgram& rewritten, int32_t rejection, unsigned level, int32_t arity,
                            const RewriteSettings& settings) {
  // The complement stays 0 here, as the constraint's text doesn't use it.
  RejectionNames names;
  names.rejection = rejection;
  nameRejectionConstraint(rewritten, names, level, arity, settings);
  addRejectionConstraint(rewritten, names, arity, settings);
}
