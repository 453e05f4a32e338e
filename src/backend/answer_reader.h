#pragma once
// Reading the evaluation program's output: lines outside answer sets pass
// through; each answer set is rebuilt without the generated atoms (and with
// brook's "NEG_" read back as "-"), then printed or given to the goal test.
// With -min or -strict (without -integral) every answer set is a candidate,
// reported only when its test shows it minimal.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/candidate_settling.h"
#include "backend/evaluation_settings.h"
#include "base/failure.h"
#include "model/rule.h"

struct AnswerReader {
  bool insideAnswerSet = false;
  unsigned long answerSetCount = 0;
  std::string answerText;
  bool anyAtomKept = false;
  bool candidateMode = false;
  bool started = false;  // candidateMode is computed at the first call
  std::vector<Rule> candidateRules;
  std::vector<RejectionId> candidateRejections;
  CandidateSettling settling;
  unsigned long settledCount = 0;   // candidates decided so far
  unsigned long reportedCount = 0;  // answer sets printed or given to the goal test
  bool limitReached = false;        // -n= answer sets have been reported
};

extern AnswerReader answerReader;

void resetAnswerReader();
// Starts the reader for a run: candidateMode when the run tests candidates.
void startAnswerReader(bool candidateMode);

// Fails when a candidate's test fails or a rejection atom conflicts with a
// predicate of another arity.
Outcome readAnswerLine(const EvaluationSettings& settings, std::string_view line, const std::string& path,
                    const std::string& evaluatorOptions, const std::string& file, bool& result,
                    std::string& witness);


// Hands each atom of one line, rebuilt as name(arg,arg,...), to visit as it is
// scanned, so a line of millions of atoms is never held twice.
void forEachAtom(std::string_view line, const std::function<void(std::string& atom)>& visit);
// The same atoms as a list.
std::vector<std::string> scanAtoms(std::string_view line);

// The arguments of an argument list's inside, separated by commas and
// blanks; a double-quoted argument runs to its closing quote whatever it
// holds.
std::vector<std::string_view> splitArguments(std::string_view inside);
