#pragma once
// Reading the evaluation program's output: lines outside answer sets pass
// through; each answer set is rebuilt without the generated atoms (and with
// brook's "NEG_" read back as "-"), given to the goal test with -FB= or
// -FC=, and handed to the listener that reports it.
// With -min or -strict (without -integral) every answer set is a candidate,
// reported only when its check shows it minimal.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/answer_atoms.h"
#include "backend/candidate_settling.h"
#include "backend/evaluation_settings.h"
#include "base/failure.h"
#include "model/rule.h"

// Decides whether candidate `number` is minimal, given its rejections (put
// in order in place) and its rules.
using CandidateCheck = std::function<Outcome(CandidateSettling& settling, std::vector<RejectionId>& rejections,
                                             unsigned long number, const std::vector<Rule>& rules, bool& minimal)>;

// Called with each reported answer set: its text without the generated
// atoms, whether the solver's line of its end ended with a newline, and its
// atoms when they are kept. The reader prints nothing of it: the listener
// reports it.
using AnswerListener = std::function<void(const std::string& answerText, bool lineEnded, const AnswerAtoms& atoms)>;

struct RewrittenProgram;

// One run's reader: what it is told before the run, and what it collects.
// rewritten is the program the answer sets are of: its names tell the
// generated atoms, and a candidate's rules get their names made there.
struct AnswerReader {
  explicit AnswerReader(RewrittenProgram& program) : rewritten(program) {}

  RewrittenProgram& rewritten;
  bool candidateMode = false;   // every answer set is a candidate
  CandidateCheck checkCandidate;  // needed in candidateMode
  bool keepAtoms = false;       // fill atoms (and witnessAtoms); only -explain needs them
  AnswerListener onReported;    // optional: without it nothing is reported

  // -FB=: whether some reported answer set holds the goal; -FC=: whether
  // every one does. The witness is the answer set that shows it.
  bool result = false;
  std::string witness;
  AnswerAtoms witnessAtoms;

  bool insideAnswerSet = false;
  unsigned long answerSetCount = 0;
  std::string answerText;
  bool anyAtomKept = false;
  AnswerAtoms atoms;  // of the answer set being read, with keepAtoms
  std::vector<Rule> candidateRules;
  std::vector<RejectionId> candidateRejections;
  CandidateSettling settling;
  unsigned long settledCount = 0;   // candidates decided so far
  unsigned long reportedCount = 0;  // answer sets listed or given to the goal test
  // -n= answer sets have been reported; after the run, also that the
  // solver had more.
  bool limitReached = false;
};

// A reader for a run with these settings, not yet in candidate mode.
AnswerReader makeAnswerReader(const EvaluationSettings& settings, RewrittenProgram& rewritten);

// Fails when a candidate's check fails or a rejection atom conflicts with a
// predicate of another arity.
Outcome readAnswerLine(AnswerReader& reader, const EvaluationSettings& settings, std::string_view line);

// Hands each atom of one line, rebuilt as name(arg,arg,...), to visit as it is
// scanned, so a line of millions of atoms is never held twice.
void forEachAtom(std::string_view line, const std::function<void(std::string& atom)>& visit);
// The same atoms as a list.
std::vector<std::string> scanAtoms(std::string_view line);
// Whether the answer set's text holds the atom goal (as evo prints atoms):
// a whole atom, not text inside another's string argument.
bool answerSetHolds(std::string_view answerSet, std::string_view goal);

// The atom of a rejection atom's text as read from an answer set, its names
// entered in rewritten's model; none when its predicate conflicts with one of
// another arity (the lines are written).
std::optional<Atom> makeRejectionAtom(RewrittenProgram& rewritten, std::string_view text);
