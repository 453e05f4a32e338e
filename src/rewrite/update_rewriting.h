#pragma once
// The update rewriting: the whole update sequence becomes one program.
#include <optional>
#include <vector>

#include "model/model.h"

void rewriteUpdateSequence(UpdateSequence& sequence);
void rewriteUpdateProgram(UpdateProgram& program, unsigned level, unsigned programCount);
void addRewrittenRule(Rule& rule, unsigned level, unsigned ruleNumber, const std::optional<TermList>& vars,
                      bool isLast);

// Empties the rewriting's lists and registries, as at start-up.
void resetRewriting();
