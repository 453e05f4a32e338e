#pragma once
// The candidate-independent pieces of minimal and strict-minimal testing.
#include <vector>

#include "model/rule.h"

// An empty head makes a global minimality constraint, any other a rule.
void addMinimalityRule(const std::vector<Atom>& head, const std::vector<Literal>& body);
void addStrictnessRules(unsigned level);
void addMinimalityBase(unsigned programCount);
