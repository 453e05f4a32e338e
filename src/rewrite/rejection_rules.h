#pragma once
// Rejection rules and, with -min or -strict, rejection constraints.
#include <optional>
#include <string>
#include <vector>

#include "model/rule.h"
#include "rewrite/rewrite_settings.h"

void addRejectionRule(const Rule& rule, unsigned level, unsigned ruleNumber,
                      const std::optional<TermList>& vars, const RewriteSettings& settings);
