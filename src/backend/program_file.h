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
// A temporary file that the temporary directory did not take, with the
// system's reason.
Failure temporaryFileFailure(int error);
// "Could not write file NAME. Aborting." with status 1.
Failure writeFailure(const std::string& fileName);
// Opens fileName before the rewriting, writes brook's header into it and
// hands it to rewritten's rules, so that their text goes straight into the
// file as it is made; false, with nothing handed on, when the file cannot
// be opened or written (writeProgram then tries again and says so).
bool openProgramFile(const EvaluationSettings& settings, RewrittenProgram& rewritten, const std::string& fileName);
// Writes the rewritten program; withMinimality adds the global minimality
// rules and constraints and the candidate's rules. Fails when the file
// cannot be opened or written. The program file that openProgramFile
// opened is finished instead of opened again; a candidate's test program
// (candidateRules given) is always a file of its own.
Outcome writeProgram(const EvaluationSettings& settings, const RewrittenProgram& rewritten, const std::string& fileName,
                     bool withMinimality, const std::vector<Rule>* candidateRules);
