#pragma once
// For the brook type, whose "NEG_p" is an ordinary atom: p and its
// complement may not hold together.
#include <cstdint>
#include <string>

#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

void addBrookConstraints(RewrittenProgram& rewritten, const RewriteSettings& settings);
