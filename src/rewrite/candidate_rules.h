#pragma once
// The current model's rules: what a candidate answer set rejects.
#include <vector>

#include "model/rule.h"
#include "rewrite/rewrite_settings.h"

// Appends the two rules of a ground rejection atom; ignores any other atom.
void addCandidateModelRules(const Atom& rejection, std::vector<Rule>& candidateRules,
                            const RewriteSettings& settings);
