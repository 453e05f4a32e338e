#pragma once
// -json: one JSON document on standard output in the shape clingo writes
// with --outf=2, written as the run goes: the head once the options are
// read, every witness as it is reported, the rest on the way out, also when
// a signal ends the run. Everything else that would go to standard output
// goes to standard error meanwhile.
#include <optional>
#include <string>
#include <vector>

#include "backend/explanation.h"
#include "driver/minimality_path.h"

// Writes the head ("Solver", "Input": the file arguments, and "stdin" with
// -stdin) and opens the witness list.
void openJsonDocument(int argc, char** argv, int firstFile);
void noteJsonMinimality(MinimalityPath path);
// One witness: the atoms of the answer text, and Rejected when given.
void writeJsonWitness(const std::string& answerText, const std::vector<RejectedRule>* rejected);
// The evaluation program finished with status; complete when it was not
// stopped early, so every answer set was read; cutShort when a bundled
// solver's search was (the answer sets read are still answer sets).
void noteJsonSearchEnd(int status, bool complete, bool cutShort);
// The verdict of -FB= or -FC= (none when the search was cut short before a
// witness proved one) and its witness, if there is one.
void noteJsonQuery(std::optional<bool> value, const std::string& witness, const std::vector<RejectedRule>* rejected);
