#pragma once
// The parser's actions. Values under construction live in per-statement
// arenas of the reader's state and are referred to by handles; the arenas
// are emptied after every statement, so nothing the parser builds outlives
// its statement unless the acceptance step has moved it into the model.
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
struct ParseState;

void actionStartInput(ParseState& state, const InputSettings& settings);
// The failure that stopped the input, if any.
Outcome actionFinishInput(ParseState& state);
// Stops the input: the actions still reduced change nothing and report
// nothing.
void actionStopInput(ParseState& state, const Failure& failure);
bool actionInputStopped(const ParseState& state);
// Keeps a token's text for the statement.
TextHandle actionTokenText(ParseState& state, std::string_view text);
void actionParseError(ParseState& state, const char* message, std::string_view found);

void actionStartProgram(ParseState& state);
void actionAcceptRule(ParseState& state, RuleHandle rule);
void actionAcceptConstraint(ParseState& state, BodyHandle body);
RuleHandle actionRule(ParseState& state, AtomHandle headAtom, BodyHandle body);
BodyHandle actionBody(ParseState& state, LiteralHandle literal);
BodyHandle actionAddToBody(ParseState& state, BodyHandle body, LiteralHandle literal);
LiteralHandle actionLiteral(ParseState& state, AtomHandle atom, bool negated);
AtomHandle actionAtom(ParseState& state, TextHandle name, bool classicallyNegated, TermsHandle terms);
TermsHandle actionTerms(ParseState& state, TermHandle term);
TermsHandle actionAddTerm(ParseState& state, TermsHandle terms, TermHandle term);
// "low..high" as an argument; the bounds are numbers or constants with a
// number as their value.
TermHandle actionInterval(ParseState& state, TermHandle low, TermHandle high);
// The argument lists of a pool, "a, b; c": more is one more of them.
TermsHandle actionPool(ParseState& state, TermsHandle pool, TermsHandle more);
TermHandle actionNameTerm(ParseState& state, TextHandle name);
TermHandle actionNumberTerm(ParseState& state, TextHandle digits);
TermHandle actionNegativeNumberTerm(ParseState& state, TextHandle digits);
TermHandle actionAnonymousTerm(ParseState& state);
TextHandle actionIdentName(ParseState& state, TextHandle text);
TextHandle actionVName(ParseState& state);
// The same for a name known to follow "-": a classically negated
// predicate's, whose look-up is prepared as such.
TextHandle actionNegatedName(ParseState& state, TextHandle text);
TextHandle actionNegatedVName(ParseState& state);
AtomHandle actionBuiltin(ParseState& state, Builtin builtin, std::initializer_list<TermHandle> terms);
// "#const NAME = TERM.": records the definition, once per name.
void actionDefineConstant(ParseState& state, TextHandle name, TermHandle value);
