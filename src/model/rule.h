#pragma once
// Atoms, literals, bodies, rules and constraints of the program model.
// Every record owns its lists; copying one copies them deeply.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/atom.h"
#include "model/atom_list.h"
#include "model/term.h"
#include "model/term_list.h"

struct Literal {
  Atom atom;
  bool negated = false;  // default negation; classical negation is in the name
};

// Non-negated literals always come before negated ones, each group in the
// order in which its literals were added.
struct Body {
  std::vector<Literal> literals;
  std::size_t firstNegative = 0;
};

// Where a rule was read: its input (an index into the source files) and the
// line of its head; line 0 for a rule the rewriting made. The body keeps its
// positive literals first; bit i of writtenNegatives tells whether the i-th
// literal as written was default-negated, so the rule can be shown in its
// own order (bodies of more than 32 literals are shown in the kept order).
struct SourcePosition {
  uint32_t file = 0;
  uint32_t line = 0;
  uint32_t writtenNegatives = 0;
};

// The head and the source position come first: they pack into 56 bytes, so
// a rule is 96 bytes.
struct Rule {
  std::optional<AtomList> head;  // several atoms form a disjunction
  SourcePosition source;
  std::optional<Body> body;  // absent for a fact
};

struct Constraint {
  Body body;
};

void addLiteral(Body& body, const Literal& literal);
Body makeBody(const Literal& first);
