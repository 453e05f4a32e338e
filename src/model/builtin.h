#pragma once
// The built-in predicates of the tarn type, one list for evo and the bundled
// solvers. Registered for tarn, they hold the first predicate indices in
// this order, so a built-in's index is its enumerator.
#include <cstdint>

enum class Builtin : int32_t { Eq, Ne, Lt, Gt, Le, Ge, Int, Succ, Plus, Times, Minus, Divide };

struct BuiltinPredicate {
  Builtin builtin;
  const char* name;  // as the program file writes it
  int32_t arity;
  // Named in the listing of predicates only once the input uses it: the
  // listing has always named the first ten.
  bool listedWhenUsed = false;
};

inline constexpr int builtinTotal = 12;
inline constexpr BuiltinPredicate builtinPredicates[builtinTotal] = {
    {Builtin::Eq, "==", 2},     {Builtin::Ne, "!=", 2},      {Builtin::Lt, "<", 2},   {Builtin::Gt, ">", 2},
    {Builtin::Le, "<=", 2},     {Builtin::Ge, ">=", 2},      {Builtin::Int, "#int", 1}, {Builtin::Succ, "#succ", 2},
    {Builtin::Plus, "+", 3},    {Builtin::Times, "*", 3},    {Builtin::Minus, "-", 3, true}, {Builtin::Divide, "/", 3, true},
};

constexpr bool rowsFollowTheEnumeration() {
  for (int at = 0; at < builtinTotal; ++at) {
    if (static_cast<int>(builtinPredicates[at].builtin) != at) return false;
  }
  return true;
}
static_assert(rowsFollowTheEnumeration(), "builtinPredicates must list the built-ins in enumeration order");

constexpr const BuiltinPredicate& builtinPredicate(Builtin builtin) {
  return builtinPredicates[static_cast<int>(builtin)];
}

// The six comparisons bind no variable; #int, #succ and the arithmetic
// generate values.
constexpr bool isComparison(Builtin builtin) { return builtin < Builtin::Int; }
// +, *, - and / (integer division, rounded towards zero as clingo does).
constexpr bool isArithmetic(Builtin builtin) { return builtin >= Builtin::Plus; }
