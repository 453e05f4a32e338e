#pragma once
// The update rewriting: the whole update sequence becomes one program.
#include <optional>
#include <vector>

#include "model/model.h"
#include "rewrite/rewrite_settings.h"

void rewriteUpdateSequence(UpdateSequence& sequence, const RewriteSettings& settings);
void rewriteUpdateProgram(UpdateProgram& program, unsigned level, unsigned programCount,
                          const RewriteSettings& settings);
void addRewrittenRule(Rule& rule, unsigned level, unsigned ruleNumber, const std::optional<TermList>& vars,
                      bool isLast, const RewriteSettings& settings);

// Empties the rewriting's lists and registries, as at start-up.
void resetRewriting();
