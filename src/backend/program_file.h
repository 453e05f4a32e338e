#pragma once
// Writing the rewritten program (and candidate test programs) to a file in
// the dialect of the evaluation program type.
#include <string>
#include <vector>

#include "backend/evaluation_settings.h"
#include "base/failure.h"
#include "model/rule.h"
#include "rewrite/rewritten_program.h"

// Creates an empty, owner-only temporary program file and names it in path.
Outcome chooseProgramFile(std::string& path);
// "Could not open file NAME. Aborting." with status 1.
Failure openFailure(const std::string& fileName);
// "Could not write file NAME. Aborting." with status 1.
Failure writeFailure(const std::string& fileName);
// Writes the rewritten program; withMinimality adds the global minimality
// rules and constraints and the candidate's rules. Fails when the file
// cannot be opened or written.
Outcome writeProgram(const EvaluationSettings& settings, const RewrittenProgram& rewritten, const std::string& fileName,
                     bool withMinimality, const std::vector<Rule>* candidateRules);
