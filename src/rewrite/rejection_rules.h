#pragma once
// Rejection rules and, with -min or -strict, rejection constraints.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/rule.h"
#include "model/rule_text.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

// How -debug names the elements.
inline constexpr std::string_view rejectionRuleEntry = "rejection rule";
inline constexpr std::string_view rejectionConstraintEntry = "minimaltiy (strictness) rejction constraint";

// The text of a rule's body, written once for both rules made of it: its
// positive literals and its negated ones, each joined by ", ".
struct BodyText {
  std::string positive;
  std::string negative;
};
void writeBodyText(const RewrittenProgram& rewritten, BodyText& text, const Rule& rule, Dialect dialect);
void writeBodyText(const RewrittenProgram& rewritten, BodyText& text, const Body& body, Dialect dialect);

// The generated predicates a rule's rejection rule and rejection constraint
// are written with. Making them is apart from writing the text, so that the
// text of many rules can be written at once once their names are made.
struct RejectionNames {
  int32_t rejection = 0;
  int32_t complement = 0;  // the update predicate of the head's complement one level up
  int32_t minimality = 0;  // with -min or -strict
  int32_t equality = 0;    // with -strict
};

// The rejection and complement predicates of rule j (ruleNumber) of level
// i, in the order the rewriting makes them; arity is that of the rule's
// variables.
void nameRejectionRule(RewrittenProgram& rewritten, RejectionNames& names, const Rule& rule, unsigned level,
                       unsigned ruleNumber, int32_t arity);
// The one shape of a rejection rule, rej_Pi_Rj(X) :- B+, C, B-., written
// from the pieces: the rejection atom of level i and rule j with vars, the
// body's text, and C, which writeComplement writes (the complement's update
// predicate one level up, or in the lean mode what stands for it).
template <typename WriteComplement>
void writeRejectionRule(TextWriter& text, const GeneratedPredicates& generated, int32_t rejection, unsigned level,
                        unsigned ruleNumber, const std::optional<TermList>& vars, const BodyText& body,
                        WriteComplement writeComplement) {
  printRejectionAtom(text, generated, rejection, level, ruleNumber, vars);
  text.put(" :- ");
  if (!body.positive.empty()) {
    text.put(body.positive);
    text.put(", ");
  }
  writeComplement(text);
  if (!body.negative.empty()) {
    text.put(", ");
    text.put(body.negative);
  }
  text.put('.');
}
void renderRejectionRule(std::string& out, const RewrittenProgram& rewritten, Dialect dialect,
                         const RejectionNames& names, const Rule& rule, unsigned level, unsigned ruleNumber,
                         const std::optional<TermList>& vars, const BodyText& body);

// With -min or -strict: the constraint that keeps the rejection to what the
// candidate rejects; level is one above the rejected rule's.
void nameRejectionConstraint(RewrittenProgram& rewritten, RejectionNames& names, unsigned level, int32_t arity,
                             const RewriteSettings& settings);
void renderRejectionConstraint(std::string& out, const RewrittenProgram& rewritten, const RejectionNames& names,
                               int32_t arity, const RewriteSettings& settings);
void addRejectionConstraint(RewrittenProgram& rewritten, const RejectionNames& names, int32_t arity,
                            const RewriteSettings& settings);
// Both at once, for the rejection predicate given.
void addRejectionConstraint(RewrittenProgram& rewritten, int32_t rejection, unsigned level, int32_t arity,
                            const RewriteSettings& settings);
