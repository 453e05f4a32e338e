#pragma once
// The reader's state for one input, owned by parseInput and handed to every
// parse action.
#include <cstdint>
#include <string>
#include <vector>

#include "base/failure.h"
#include "input/parse_input.h"
#include "model/model.h"
#include "model/rule.h"

struct Diagnostics;

// A token's text within the statement's bytes. The key of a name that can
// be no variable is computed when the name is read, and the slot of its
// predicate fetched then, so that the look-up once the atom is complete
// finds it at hand; the same key serves a constant. After "-" the key is
// that of the negated predicate's name.
struct TextSpan {
  uint32_t start;
  uint32_t length;
  NameKey key{};
  bool keyed = false;
  bool keyedNegated = false;
};

// A body as it is read: positive and default-negated literals apart, each
// in the order read, so adding a literal never moves the others.
struct BodyParts {
  std::vector<Literal> positives;
  std::vector<Literal> negatives;
  uint32_t writtenNegatives = 0;  // as in SourcePosition
};

// The predicate of the atom that stands for the instances kept at place.
constexpr int32_t choiceAtom(std::size_t place) { return -2 - static_cast<int32_t>(place); }

// What the reader keeps while it reads one input: the values of the
// statement under construction, in arenas that handles index and that keep
// their capacity from statement to statement, and the failure that stopped
// the input, if any.
struct ParseState {
  ParseState(Model& runModel, Diagnostics& runDiagnostics) : model(runModel), diagnostics(runDiagnostics) {}

  // The run's: the model the statements go into, where reading stands, and
  // the errors counted so far.
  Model& model;
  Diagnostics& diagnostics;
  // The texts of the statement's names and numbers, one after another in
  // the first textUsed bytes: one buffer that keeps its size from statement
  // to statement.
  std::vector<char> textBytes;
  std::size_t textUsed = 0;
  std::vector<TextSpan> texts;
  std::vector<Term> terms;
  std::vector<TermList> termLists;
  std::vector<Atom> atoms;
  std::vector<Literal> literals;
  // Bodies under construction. They are kept from statement to statement,
  // with the capacity of their lists; only bodiesUsed of them belong to the
  // statement being read.
  std::vector<BodyParts> bodies;
  std::size_t bodiesUsed = 0;
  std::vector<Rule> rules;
  // Intervals and pools of the statement. An interval stands in its
  // argument list as an Unset term whose value is its place in intervals;
  // a pool's argument lists are chained by nextTuple (-1 ends a chain). An
  // atom with either is read as each of its instances, kept in choices,
  // and stands in the statement as an atom whose predicate is
  // choiceAtom(place): the statement is accepted once for each way of
  // choosing one instance of every such atom.
  std::vector<std::pair<int32_t, int32_t>> intervals;
  std::vector<int> nextTuple;
  std::vector<std::vector<Atom>> choices;
  bool expands = false;  // the statement has an interval or a pool
  const std::vector<ConstantOverride>* constantOverrides = nullptr;
  VariableTable variables;
  // Reused for the name of a classically negated atom and for a complement.
  std::string predicateName;
  std::string complementName;
  // A form only the tarn type has (a built-in literal, a negative number,
  // ...) was read for another type; the statement is dropped so it can
  // never refer to an ordinary predicate.
  bool formRefused = false;
  bool builtinsAllowed = true;  // the type is tarn
  unsigned headLine = 0;  // where the statement's first atom was read
  // Outlives the statements: the input stops at it.
  Outcome stopped;
};
