#pragma once
// Rejection rules and, with -min or -strict, rejection constraints.
#include <optional>
#include <string>
#include <vector>

#include "model/rule.h"

void addRejectionRule(const Rule& rule, unsigned level, unsigned ruleNumber,
                      const std::optional<TermList>& vars);
void addRejectionConstraint(const std::string& rejection, unsigned level, int32_t arity);
