#pragma once
// What a session makes of the answer sets its solver hands over: the
// user's atoms as the model spells them, and, when the steps show the
// rejections, the rejections each answer set holds, from which its
// explanation is read as a batch run's is.
#include <string>
#include <string_view>
#include <vector>

#include "backend/explanation.h"

struct Session;

// The answer set as reported, "{a, -b}", from the solver's line; the line's
// atoms, rejections included, are kept in session.answer when the steps
// show rejections.
std::string takeAnswerSet(Session& session, std::string_view line);

// The rejected rules of an answer set taken (its atoms as session.answer
// held them), and the newer rules that reject them; each rejection named
// as a run on the sequence with the session's rewriting names it.
std::vector<RejectedRule> explainSessionAnswer(Session& session, const AnswerAtoms& answer);
