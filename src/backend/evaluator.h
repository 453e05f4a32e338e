#pragma once
// Running the evaluation program on a program file through the shell and
// reading its standard output line by line.
#include <string>

#include "backend/evaluation_settings.h"
#include "base/failure.h"

// Runs "path options file" (the file name quoted for the shell), or "path
// options minimalityArgument file" when that argument is given (it is shell
// text: quote what it holds). In test
// mode (answerSeen true on entry) it only notes whether a line began with
// "{"; otherwise every line goes to the answer-set reader, or straight to
// standard output for the Unknown type. A temporary file is removed after
// the output is read. Sets status to the program's exit code, or 128 plus
// the number of the signal that ended it.
// Stops early, with status 0 and the solver's process group ended, when the
// reader has reported as many answer sets as -n= allows, or when reading
// failed; the failure is returned, as is one that kept the program from
// running.
Outcome runEvaluator(const EvaluationSettings& settings, const std::string& path, const std::string& evaluatorOptions,
                     const std::string& file, bool& answerSeen, bool& result, std::string& witness, int& status,
                     const std::string& minimalityArgument = {});
