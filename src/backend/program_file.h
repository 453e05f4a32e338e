#pragma once
// Writing the rewritten program (and candidate test programs) to a file in
// the dialect of the evaluation program type.
#include <string>
#include <vector>

#include "backend/evaluation_settings.h"
#include "model/rule.h"

// Creates an empty, owner-only temporary program file and returns its name.
std::string chooseProgramFile();
// "Could not open file NAME. Aborting." and the end of the run.
[[noreturn]] void reportOpenFailure(const std::string& fileName);
// "Could not write file NAME. Aborting." and the end of the run.
[[noreturn]] void reportWriteFailure(const std::string& fileName);
// Writes the rewritten program; withMinimality adds the global minimality
// rules and constraints and the candidate's rules. Ends the run when the
// file cannot be opened or written.
void writeProgram(const EvaluationSettings& settings, const std::string& fileName, bool withMinimality,
                  const std::vector<Rule>* candidateRules);
