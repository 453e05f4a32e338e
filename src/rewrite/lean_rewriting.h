#pragma once
// The rules of one update program in the lean mode (-O=lean).
#include "model/model.h"
#include "rewrite/rejectability.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

// The rewritten program's rules for the program's rules.
void rewriteLeanProgram(RewrittenProgram& rewritten, const UpdateProgram& program, unsigned level,
                        const Rejectability& analysis, const RewriteSettings& settings);

// Whether a rule that can be rejected shares its rules, and its rejection,
// with the other ground facts of its head predicate and level.
bool sharesFactsRejection(const Rule& rule);
