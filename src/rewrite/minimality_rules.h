#pragma once
// The candidate-independent pieces of minimal and strict-minimal testing.
#include <vector>

#include "model/rule.h"
#include "rewrite/rewrite_settings.h"

void addStrictnessRules(unsigned level, const RewriteSettings& settings);
void addMinimalityBase(unsigned programCount, const RewriteSettings& settings);
