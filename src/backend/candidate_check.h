#pragma once
// Testing a candidate answer set for minimality (strict minimality with
// -strict): a test program made of the rewritten program, the global
// minimality rules, the candidate's rules and the global minimality
// constraints has no answer set exactly when the candidate is minimal.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/answer_reader.h"
#include "backend/evaluation_settings.h"
#include "backend/evaluator.h"
#include "base/failure.h"
#include "model/rule.h"
#include "rewrite/rewritten_program.h"

// The answer reader's check of candidates: a candidate already settled by
// the answer sets read before it (see candidate_settling.h) is decided
// without a run; otherwise its test program is written beside call's file
// and run with call's evaluation program. The check fails when the test
// program cannot be written or its run fails. rewritten must outlive the
// check.
CandidateCheck candidateCheck(const EvaluationSettings& settings, const RewrittenProgram& rewritten,
                              const EvaluatorCall& call);

// "out.lp" -> "out_MM3.lp", "results/run" -> "results/run_MM3".
std::string candidateFileName(const std::string& file, unsigned long number);
