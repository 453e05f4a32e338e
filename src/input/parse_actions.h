#pragma once
// The grammar's actions. Values under construction live in per-statement
// arenas and are referred to by handles; the arenas are emptied after every
// statement, so nothing the parser builds outlives its statement unless the
// acceptance step has copied it into the model.
#include <initializer_list>
#include <string>
#include <string_view>

inline constexpr int noBody = -1;
inline constexpr int noTerms = -1;

// Positions of the built-in predicates.
inline constexpr int builtinEq = 0;
inline constexpr int builtinNe = 1;
inline constexpr int builtinLt = 2;
inline constexpr int builtinGt = 3;
inline constexpr int builtinLe = 4;
inline constexpr int builtinGe = 5;
inline constexpr int builtinInt = 6;
inline constexpr int builtinSucc = 7;
inline constexpr int builtinPlus = 8;
inline constexpr int builtinTimes = 9;

struct InputSettings;

void actionStartInput(const InputSettings& settings);
void actionFinishInput();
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
int actionBuiltin(int position, std::initializer_list<int> terms);
