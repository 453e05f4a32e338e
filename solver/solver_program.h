#pragma once
// A program as the bundled solvers read it: statements in the tarn or brook
// dialect, each with the line it ends on.
#include <optional>
#include <string>
#include <vector>

#include "model/builtin.h"
#include "model/dialect.h"

enum class SolverTermKind { Variable, Anonymous, Name, Integer };

struct SolverTerm {
  SolverTermKind kind = SolverTermKind::Name;
  std::string text;  // a Name keeps its quotes when it is a quoted string
};

struct SolverAtom {
  bool classicallyNegated = false;
  std::string name;
  std::optional<std::vector<SolverTerm>> arguments;
};

struct SolverLiteral {
  bool negated = false;  // default negation
  SolverAtom atom;       // when it is no built-in
  std::optional<Builtin> builtin;
  std::vector<SolverTerm> terms;  // the built-in's arguments
};

struct SolverStatement {
  std::vector<SolverAtom> head;  // empty for a constraint
  std::vector<SolverLiteral> body;
  unsigned line = 0;
};
