#pragma once
// The update rewriting: the whole update sequence becomes one program.
#include "base/failure.h"
#include "model/model.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

// Fills rewritten from the update sequence of its model; stops at the first
// failure and returns it.
Outcome rewriteUpdateSequence(const RewriteSettings& settings, RewrittenProgram& rewritten);
