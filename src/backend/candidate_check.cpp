/*
 * Decides whether a candidate answer set is minimal. candidateCheck packs the run's settings into
 * a function that calls testCandidate, which first tries to settle the question from earlier
 * verdicts and otherwise has runCandidateTest write a test program and evaluate it. The verdict is
 * then recorded for later candidates. makeRejectionAtom and candidateFileName serve this work by
 * turning atom text into a model atom and by naming the test file.
 */
#include "backend/candidate_check.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "backend/program_file.h"
#include "base/output.h"
#include "model/atom_scan.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/generated_names.h"

namespace {
Term argumentTerm(ConstantTable& constants, const std::string& text) {
  // strtol returns 0 for text that is no number as well, so a real 0 has to be recognised first;
  // "a" then ends up as a constant.
  if (text == "0") return Term{TermKind::Integer, 0};
  // strtol sets errno on overflow but does not clear it on success, so an old value would be
  // misread.
  errno = 0;
  long value = std::strtol(text.c_str(), nullptr, 10);
  // A number beyond the model's integers is kept as the constant it reads as.
  if (value != 0 && errno == 0 && value >= INT32_MIN && value <= INT32_MAX) {
    return Term{TermKind::Integer, static_cast<int32_t>(value)};
  }
  return Term{TermKind::Constant, intern(constants, text)};
}
}  // namespace

// Takes "rej(a,1)" apart into the name "rej" and the terms a and 1, and enters the predicate with
// arity 2. Text without "(" gives arity 0.
std::optional<Atom> makeRejectionAtom(RewrittenProgram& rewritten, std::string_view text) {
  std::size_t open = text.find('(');
  std::string name(text.substr(0, open));
  Atom atom;
  if (open != std::string_view::npos) {
    std::string_view inside = text.substr(open + 1);
    // Drops the closing parenthesis, which is still the last character after the cut at "(".
    if (!inside.empty()) inside.remove_suffix(1);
    atom.arguments.emplace();
    for (std::string_view argument : splitArguments(inside))
      atom.arguments->push_back(argumentTerm(rewritten.model.constants, std::string(argument)));
    if (atom.arguments->empty()) atom.arguments.reset();
  }
  auto arity = static_cast<int32_t>(atom.arguments ? atom.arguments->size() : 0);
  atom.predicate = enterNamedPredicate(rewritten, name, arity);
  // The predicate could not be entered under this name and arity; readAnswerLine turns the empty
  // result into a failure.
  if (atom.predicate == noPredicate) return std::nullopt;
  return atom;
}

// Puts the mark before the extension: "out.d/prog.lp" with number 3 gives "out.d/prog_MM3.lp".
std::string candidateFileName(const std::string& file, unsigned long number) {
  std::string mark = "_MM" + std::to_string(number);
  std::size_t componentStart = file.rfind('/');
  componentStart = componentStart == std::string::npos ? 0 : componentStart + 1;
  std::size_t dot = file.rfind('.');
  // A dot before the last "/" belongs to a directory, so "out.d/prog" gets the mark at its end:
  // "out.d/prog_MM3".
  if (dot == std::string::npos || dot < componentStart) return file + mark;
  return file.substr(0, dot) + mark + file.substr(dot);
}

namespace {
// Writes the candidate's test program and runs the evaluation program on it;
// minimal when the test program has no answer set.
Outcome runCandidateTest(const EvaluationSettings& settings, const RewrittenProgram& rewritten, unsigned long number,
                         const std::vector<Rule>& candidateRules, const EvaluatorCall& call, bool& minimal) {
  // Same evaluator and options as the main run, but a file of its own, numbered so that the
  // candidates' files differ.
  EvaluatorCall test{call.path, call.options, candidateFileName(call.file, number), {}};
  if (Outcome failure = writeProgram(settings, rewritten, test.file, true, &candidateRules)) return failure;
  bool answerSeen = false;
  int status = 0;
  if (Outcome failure = runTestProgram(settings, test, answerSeen, status)) return failure;
  if (status != 0) return Failure{status, "Candidate evaluation failed. Aborting ..."};
  // An answer set of the test program is a counterexample to minimality, so having seen one means
  // not minimal.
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
  // Asked first because an earlier verdict spares a whole evaluator run. The value of minimal is
  // provisional while the result is NotSettled, and the test below then sets it.
  Settlement settlement = settleFromEarlier(settling, rejections);
  minimal = settlement.minimal;
  if (settlement.by != SettledBy::NotSettled) {
    if (settings.verbose) writeOutLine(settledLine(settlement, strict));
  } else if (Outcome failure = runCandidateTest(settings, rewritten, number, candidateRules, call, minimal)) {
    return failure;
  }
  // Also done for a candidate settled without a test, but not after a failed one, which returned
  // above without a verdict.
  recordVerdict(settling, rejections, number, minimal);
  if (settings.verbose) {
    writeOutLine("Candidate " + std::to_string(number) + " is " + (minimal ? "" : "not ") + strictWord + "minimal.");
  }
  return std::nullopt;
}
}  // namespace

CandidateCheck candidateCheck(const EvaluationSettings& settings, const RewrittenProgram& rewritten,
                              const EvaluatorCall& call) {
  // Settings and call are copied into the function, but rewritten is held by reference: it has to
  // outlive the function, and names entered while reading answers are visible to later tests.
  return [settings, &rewritten, call](CandidateSettling& settling, std::vector<RejectionId>& rejections,
                                      unsigned long number, const std::vector<Rule>& rules, bool& minimal) {
    return testCandidate(settings, rewritten, call, settling, rejections, number, rules, minimal);
  };
}
