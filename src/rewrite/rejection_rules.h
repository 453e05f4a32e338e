#pragma once
// Rejection rules and, with -min or -strict, rejection constraints.
#include <optional>
#include <string>
#include <vector>

#include "model/rule.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

// The text of a rule's body, written once for both rules made of it: its
// positive literals and its negated ones, each joined by ", ".
struct BodyText {
  std::string positive;
  std::string negative;
};
void writeBodyText(const RewrittenProgram& rewritten, BodyText& text, const Rule& rule, Dialect dialect);

void addRejectionRule(RewrittenProgram& rewritten, const Rule& rule, unsigned level, unsigned ruleNumber,
                      const std::optional<TermList>& vars, const BodyText& body, const RewriteSettings& settings);

// With -min or -strict: the constraint that keeps the rejection to what the
// candidate rejects; level is one above the rejected rule's.
void addRejectionConstraint(RewrittenProgram& rewritten, int32_t rejection, unsigned level, int32_t arity,
                            const RewriteSettings& settings);
