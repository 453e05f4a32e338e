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

inline constexpr int noBody = -1;
inline constexpr int noTerms = -1;


struct InputSettings;

void actionStartInput(const InputSettings& settings);
// The failure that stopped the input, if any.
Outcome actionFinishInput();
// Stops the input: the actions still reduced change nothing and report
// nothing.
void actionStopInput(const Failure& failure);
bool actionInputStopped();
int actionTokenText(std::string text);
void actionParseError(const char* message, std::string_view found);

void actionStartProgram();
void actionAcceptRule(int rule);
void actionAcceptConstraint(int body);
int actionRule(int headAtom, int body);
int actionBody(int literal);
int actionAddToBody(int body, int literal);
int actionLiteral(int atom, bool negated);
int actionAtom(int name, bool classicallyNegated, int terms);
int actionTerms(int term);
int actionAddTerm(int terms, int term);
int actionNameTerm(int name);
int actionNumberTerm(int digits);
int actionAnonymousTerm();
int actionIdentName(int text);
int actionVName();
// The value of a built-in's operator, for the rules that have one.
int actionOperator(Builtin builtin);
int actionBuiltin(int builtin, std::initializer_list<int> terms);
