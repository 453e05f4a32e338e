#pragma once
// Terms: variables, constants and integers, the arguments of atoms.
#include <cstdint>

enum class TermKind : int32_t { Variable = 0, Constant = 1, Integer = 2, Unset = 3 };

struct Term {
  TermKind kind = TermKind::Unset;
  int32_t value = 0;
};

// Unset terms are all equal; otherwise kind and value must match.
inline bool operator==(const Term& a, const Term& b) {
  return a.kind == b.kind && (a.kind == TermKind::Unset || a.value == b.value);
}
