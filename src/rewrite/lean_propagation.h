#pragma once
// Propagation in the lean mode: only the update predicates that a rejection
// reads, and only from the highest level that defines one downwards.
#include "rewrite/rejectability.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

void addLeanPropagationRules(RewrittenProgram& rewritten, const Rejectability& analysis,
                             const RewriteSettings& settings);
