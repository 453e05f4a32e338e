#pragma once
// The grammar's actions. Values under construction live in per-statement
// arenas and are referred to by handles; the arenas are emptied after every
// statement, so nothing the parser builds outlives its statement unless the
// acceptance step has copied it into the model.
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "model/builtin.h"

// Handles into the arenas, one type per kind of value, so that the compiler
// catches a value handed where another kind belongs.
struct TextHandle {
  int at;
};
struct TermHandle {
  int at;
};
struct TermsHandle {
  int at;
};
struct AtomHandle {
  int at;
};
struct LiteralHandle {
  int at;
};
struct BodyHandle {
  int at;
};
struct RuleHandle {
  int at;
};

inline constexpr BodyHandle noBody{-1};
inline constexpr TermsHandle noTerms{-1};

struct InputSettings;

void actionStartInput(const InputSettings& settings);
// The failure that stopped the input, if any.
Outcome actionFinishInput();
// Stops the input: the actions still reduced change nothing and report
// nothing.
void actionStopInput(const Failure& failure);
bool actionInputStopped();
// Keeps a token's text for the statement.
TextHandle actionTokenText(std::string_view text);
void actionParseError(const char* message, std::string_view found);

void actionStartProgram();
void actionAcceptRule(RuleHandle rule);
void actionAcceptConstraint(BodyHandle body);
RuleHandle actionRule(AtomHandle headAtom, BodyHandle body);
BodyHandle actionBody(LiteralHandle literal);
BodyHandle actionAddToBody(BodyHandle body, LiteralHandle literal);
LiteralHandle actionLiteral(AtomHandle atom, bool negated);
AtomHandle actionAtom(TextHandle name, bool classicallyNegated, TermsHandle terms);
TermsHandle actionTerms(TermHandle term);
TermsHandle actionAddTerm(TermsHandle terms, TermHandle term);
TermHandle actionNameTerm(TextHandle name);
TermHandle actionNumberTerm(TextHandle digits);
TermHandle actionAnonymousTerm();
TextHandle actionIdentName(TextHandle text);
TextHandle actionVName();
AtomHandle actionBuiltin(Builtin builtin, std::initializer_list<TermHandle> terms);
