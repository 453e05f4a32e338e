#pragma once
// The update rewriting: the whole update sequence becomes one program.
#include "base/failure.h"
#include "base/work_crew.h"
#include "model/model.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

// Fills rewritten from the update sequence of its model; stops at the first
// failure and returns it. What is written in batches is written on crew,
// grown to the settings' threads as needed.
Outcome rewriteUpdateSequence(const RewriteSettings& settings, RewrittenProgram& rewritten, WorkCrew& crew);
// The same on a crew of its own.
Outcome rewriteUpdateSequence(const RewriteSettings& settings, RewrittenProgram& rewritten);
