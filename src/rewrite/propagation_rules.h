#pragma once
// Propagation rules: what holds at a level holds at the level below, and
// what holds at level 0 holds for the user's predicate.
#include <cstdint>
#include <string>

#include "model/rule.h"

void addPropagationRules(unsigned programCount);
void addLevelPropagation(const std::string& name, unsigned level, int32_t arity);
void addPropagationRule(const Atom& head, const Atom& body);
