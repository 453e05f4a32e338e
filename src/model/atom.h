#pragma once
// An atom: a predicate and its arguments.
#include <cstdint>
#include <optional>

#include "model/term_list.h"

struct Atom {
  int32_t predicate = 0;
  // Absent for an atom of arity 0; otherwise as many terms as the arity.
  std::optional<TermList> arguments;
};
