#pragma once
// Propagation in the lean mode: only the update predicates that a rejection
// reads, and only from the highest level that defines one downwards.
#include "rewrite/rejectability.h"
#include "rewrite/rewrite_settings.h"

void addLeanPropagationRules(const Rejectability& analysis, const RewriteSettings& settings);
