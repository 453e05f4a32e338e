#pragma once
// Testing a candidate answer set for minimality (strict minimality with
// -strict): a test program made of the rewritten program, the global
// minimality rules, the candidate's rules and the global minimality
// constraints has no answer set exactly when the candidate is minimal.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/candidate_settling.h"
#include "backend/evaluation_settings.h"
#include "base/failure.h"
#include "model/rule.h"

// A candidate already settled by the answer sets read before it (see
// candidate_settling.h) is decided without a run; otherwise its test program
// is written and run. rejections is the candidate's set of rejection atoms.
// Sets minimal to the verdict; fails when the test program cannot be
// written or its run fails.
Outcome testCandidate(const EvaluationSettings& settings, CandidateSettling& settling,
                      std::vector<RejectionId>& rejections, unsigned long number,
                      const std::vector<Rule>& candidateRules, const std::string& path,
                      const std::string& evaluatorOptions, const std::string& file, bool& minimal);

// The atom of a rejection atom's text as read from an answer set; none when
// its predicate conflicts with one of another arity (the lines are written).
std::optional<Atom> makeRejectionAtom(std::string_view text);

// "out.lp" -> "out_MM3.lp", "results/run" -> "results/run_MM3".
std::string candidateFileName(const std::string& file, unsigned long number);
