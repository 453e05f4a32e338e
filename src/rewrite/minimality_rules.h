#pragma once
// The candidate-independent pieces of minimal and strict-minimal testing.
#include <vector>

#include "model/rule.h"
#include "rewrite/rewrite_settings.h"

// An empty head makes a global minimality constraint, any other a rule.
void addMinimalityRule(const std::vector<Atom>& head, const std::vector<Literal>& body,
                       const RewriteSettings& settings);
void addStrictnessRules(unsigned level, const RewriteSettings& settings);
void addMinimalityBase(unsigned programCount, const RewriteSettings& settings);
