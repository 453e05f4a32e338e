/*
 * Decides whether one candidate answer set is minimal, running the evaluation program only when it
 * must. testCandidate first asks the verdicts gathered in the CandidateSettling; if they leave the
 * matter open, it writes a test program and looks for an answer set of it. Either way the verdict
 * is recorded, so that later candidates may be settled without a run.
 */
#include "backend/candidate_check.h"

#include "backend/program_file.h"
#include "base/output.h"
#include "model/atom_scan.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "model/rule_text.h"

// Only a dot in the last path component starts an extension: "run.d/out" with number 3 becomes
// "run.d/out_MM3", because its dot lies in the directory.
std::string candidateFileName(const std::string& file, unsigned long number) {
  std::string mark = "_MM" + std::to_string(number);
  std::size_t componentStart = file.rfind('/');
  componentStart = componentStart == std::string::npos ? 0 : componentStart + 1;
  std::size_t dot = file.rfind('.');
  if (dot == std::string::npos || dot < componentStart) return file + mark;
  return file.substr(0, dot) + mark + file.substr(dot);
}

namespace {
// Writes the candidate's test program and runs the evaluation program on it;
// minimal when the test program has no answer set.
Outcome runCandidateTest(const EvaluationSettings& settings, const RewrittenProgram& rewritten, unsigned long number,
                         const std::vector<Rule>& candidateRules, const EvaluatorCall& call, bool& minimal) {
  // Path and options are those of the main run; only the file differs, and its name carries the
  // candidate's number.
  EvaluatorCall test{call.path, call.options, candidateFileName(call.file, number), {}};
  if (Outcome failure = writeProgram(settings, rewritten, test.file, true, &candidateRules)) return failure;
  bool answerSeen = false;
  int status = 0;
  if (Outcome failure = runTestProgram(settings, test, answerSeen, status)) return failure;
  // A failed run says nothing about minimality, so it ends the check before any verdict is set.
  if (status != 0) return Failure{status, "Candidate evaluation failed. Aborting ..."};
  minimal = !answerSeen;
  return std::nullopt;
}

std::string settledLine(const Settlement& settlement, bool strict) {
  std::string line = "Settled by candidate " + std::to_string(settlement.candidate) + ", whose rejections are ";
  if (settlement.by == SettledBy::SameSet) return line + "the same.";
  return line + (strict ? "smaller, newest level first." : "a proper subset.");
}

Outcome testCandidate(const EvaluationSettings& settings, const RewrittenProgram& rewritten, const EvaluatorCall& call,
                      CandidateSettling& settling, std::vector<RejectionId>& rejections, unsigned long number,
                      const std::vector<Rule>& candidateRules, bool& minimal) {
  const bool strict = settings.rewrite.strict;
  const char* strictWord = strict ? "strict " : "";
  if (settings.verbose) {
    writeOutLine("Testing candidate " + std::to_string(number) + " for " + strictWord + "minimality using " +
                 std::to_string(candidateRules.size()) + " additional minimality rules ...");
  }
  if (settings.debug) {
    std::string listing = "\nThe following additional candidate minimality rules have been introduced: \n";
    printRules(listing, dialectOf(settings.type), rewritten.model.generated, candidateRules, "\n");
    listing += "\n\n";
    writeErr(listing);
  }
  // Also sorts rejections and removes duplicates in place. recordVerdict below relies on that
  // form, so this call must come first.
  Settlement settlement = settleFromEarlier(settling, rejections);
  minimal = settlement.minimal;
  if (settlement.by != SettledBy::NotSettled) {
    if (settings.verbose) writeOutLine(settledLine(settlement, strict));
  } else if (Outcome failure = runCandidateTest(settings, rewritten, number, candidateRules, call, minimal)) {
    // Leaves before recordVerdict, so a candidate whose test failed never settles a later one.
    return failure;
  }
  recordVerdict(settling, rejections, number, minimal);
  if (settings.verbose) {
    writeOutLine("Candidate " + std::to_string(number) + " is " + (minimal ? "" : "not ") + strictWord + "minimal.");
  }
  return std::nullopt;
}
}  // namespace

CandidateCheck candidateCheck(const EvaluationSettings& settings, const RewrittenProgram& rewritten,
                              const EvaluatorCall& call) {
  // The settings and the call are copied into the check, but rewritten is held by reference, so
  // names entered in it during the run are seen when a test program is written.
  return [settings, &rewritten, call](CandidateSettling& settling, std::vector<RejectionId>& rejections,
                                      unsigned long number, const std::vector<Rule>& rules, bool& minimal) {
    return testCandidate(settings, rewritten, call, settling, rejections, number, rules, minimal);
  };
}
