#pragma once
// Propagation rules: what holds at a level holds at the level below, and
// what holds at level 0 holds for the user's predicate.
#include <cstdint>
#include <string>

#include "model/rule.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

void addPropagationRules(RewrittenProgram& rewritten, unsigned programCount, const RewriteSettings& settings);
void addPropagationRule(RewrittenProgram& rewritten, const Atom& head, const Atom& body,
                        const RewriteSettings& settings);
