#pragma once
// The update rewriting: the whole update sequence becomes one program.
#include "base/failure.h"
#include "model/model.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

// Fills rewritten; stops at the first failure and returns it.
Outcome rewriteUpdateSequence(UpdateSequence& sequence, const RewriteSettings& settings, RewrittenProgram& rewritten);

