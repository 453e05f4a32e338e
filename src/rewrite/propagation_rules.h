#pragma once
// Propagation rules: what holds at a level holds at the level below, and
// what holds at level 0 holds for the user's predicate.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/rule.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

struct BatchRendering;

// Written on the crew of rendering when it has one and there are enough.
void addPropagationRules(RewrittenProgram& rewritten, unsigned programCount, const RewriteSettings& settings,
                         BatchRendering& rendering);
// At most as many as the rules of the predicates of the table.
std::size_t propagationRuleCount(const PredicateTable& predicates, unsigned programCount);
void addPropagationRule(RewrittenProgram& rewritten, const Atom& head, const Atom& body,
                        const RewriteSettings& settings);
