#pragma once
// Rejection rules and, with -min or -strict, rejection constraints.
#include <optional>
#include <string>
#include <vector>

#include "model/rule.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

void addRejectionRule(RewrittenProgram& rewritten, const Rule& rule, unsigned level, unsigned ruleNumber,
                      const std::optional<TermList>& vars, const RewriteSettings& settings);

// With -min or -strict: the constraint that keeps the rejection to what the
// candidate rejects; level is one above the rejected rule's.
void addRejectionConstraint(RewrittenProgram& rewritten, int32_t rejection, unsigned level, int32_t arity,
                            const RewriteSettings& settings);
