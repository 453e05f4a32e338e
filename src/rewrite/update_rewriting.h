#pragma once
// The update rewriting: the whole update sequence becomes one program.
#include <optional>
#include <vector>

#include "base/failure.h"
#include "model/model.h"
#include "rewrite/rejectability.h"
#include "rewrite/rewrite_settings.h"

// How a rule is rewritten: as specified, or (lean mode) without its
// rejection literal, or for the user's predicate directly.
enum class RewrittenForm { Full, WithoutRejection, Direct };

// Stops at the first failure and returns it.
Outcome rewriteUpdateSequence(UpdateSequence& sequence, const RewriteSettings& settings);
// lean: the analysis of the lean mode, or null for the specified rewriting.
void rewriteUpdateProgram(UpdateProgram& program, unsigned level, unsigned programCount,
                          const RewriteSettings& settings, const Rejectability* lean = nullptr);
void addRewrittenRule(Rule& rule, unsigned level, unsigned ruleNumber, const std::optional<TermList>& vars,
                      bool isLast, const RewriteSettings& settings, RewrittenForm form = RewrittenForm::Full);

// Empties the rewriting's lists and registries, as at start-up.
void resetRewriting();
