#pragma once
// The current model's rules: what a candidate answer set rejects.
#include <vector>

#include "model/rule.h"
#include "rewrite/rewrite_settings.h"

struct RewrittenProgram;

// Appends the two rules of a ground rejection atom, whose names are made in
// rewritten; ignores any other atom.
void addCandidateModelRules(RewrittenProgram& rewritten, const Atom& rejection, std::vector<Rule>& candidateRules,
                            const RewriteSettings& settings);
