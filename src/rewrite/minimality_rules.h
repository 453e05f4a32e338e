#pragma once
// The candidate-independent pieces of minimal and strict-minimal testing.
#include <vector>

#include "model/rule.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

void addStrictnessRules(RewrittenProgram& rewritten, unsigned level, const RewriteSettings& settings);
void addMinimalityBase(RewrittenProgram& rewritten, unsigned programCount, const RewriteSettings& settings);
