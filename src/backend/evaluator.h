#pragma once
// Running the evaluation program on a program file through the shell and
// reading its standard output line by line.
#include <string>

#include "backend/answer_reader.h"
#include "backend/evaluation_settings.h"
#include "base/failure.h"

// The evaluation program as a run calls it: "path options file" (the file
// name quoted for the shell), or "path options minimalityArgument file"
// when that argument is given (it is shell text: quote what it holds).
struct EvaluatorCall {
  std::string path;
  std::string options;
  std::string file;
  std::string minimalityArgument;
};

// Runs the call and hands every line to the answer reader, or straight to
// standard output for the Unknown type. A temporary file is removed after
// the output is read. Sets status to the program's exit code, or 128 plus
// the number of the signal that ended it.
// Stops early, with status 0 and the solver's process group ended, when the
// solver begins an answer set after as many as -n= allows (the reader's
// limitReached stays set; it is cleared when the solver ended without
// one), or when reading failed; the failure is returned, as is one that
// kept the program from running.
Outcome runEvaluator(const EvaluationSettings& settings, const EvaluatorCall& call, AnswerReader& reader,
                     int& status);

// Runs the call on a candidate's test program and notes only whether a line
// of its output began with "{"; otherwise as runEvaluator.
Outcome runTestProgram(const EvaluationSettings& settings, const EvaluatorCall& call, bool& answerSeen,
                       int& status);
