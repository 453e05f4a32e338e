#include "input/parse_actions.h"

#include <string_view>
#include <vector>

#include "input/acceptance.h"
#include "input/diagnostics.h"
#include "input/parse_input.h"
#include "model/model.h"
#include "model/source_files.h"

namespace {
constexpr std::size_t identifierLimit = 31;

struct StatementArena {
  std::vector<std::string> texts;
  std::vector<Term> terms;
  std::vector<TermList> termLists;
  std::vector<Atom> atoms;
  std::vector<Literal> literals;
  std::vector<Body> bodies;
  std::vector<uint32_t> writtenNegatives;  // for each body, as in SourcePosition
  std::vector<Rule> rules;
  // A built-in literal was read for a type without built-ins; the statement
  // is dropped so it can never refer to an ordinary predicate.
  bool builtinRefused = false;
  bool builtinsAllowed = true;
  unsigned headLine = 0;  // where the statement's first atom was read
};

StatementArena arena;
// Outlives the statements: the input stops at it.
Outcome stopped;

template <typename T>
int keep(std::vector<T>& list, T value) {
  list.push_back(std::move(value));
  return static_cast<int>(list.size() - 1);
}

void clearArena() {
  arena.texts.clear();
  arena.terms.clear();
  arena.termLists.clear();
  arena.atoms.clear();
  arena.literals.clear();
  arena.bodies.clear();
  arena.writtenNegatives.clear();
  arena.rules.clear();
  arena.builtinRefused = false;
  arena.headLine = 0;
}
}  // namespace

void actionStartInput(const InputSettings& settings) {
  clearArena();
  stopped.reset();
  arena.builtinsAllowed = settings.builtinsAllowed;
}

Outcome actionFinishInput() {
  clearArena();
  Outcome failure = std::move(stopped);
  stopped.reset();
  return failure;
}

void actionStopInput(const Failure& failure) {
  if (!stopped) stopped = failure;
}

bool actionInputStopped() { return stopped.has_value(); }

int actionTokenText(std::string text) { return keep(arena.texts, std::move(text)); }

// Counted: the rest of the input is not read, so the run must not go on
// with what happened to come before.
void actionParseError(const char* message, std::string_view found) {
  if (stopped) return;
  std::string_view text = message;
  if (text == "syntax error") {
    reportCountedError("parse error at " + std::string(found));
  } else if (text == "memory exhausted") {
    reportCountedError("parser stack overflow");
  } else {
    reportCountedError(text);
  }
}

void actionStartProgram() { startUpdateProgram(); }

void actionAcceptRule(int rule) {
  if (arena.builtinRefused || stopped) {
    resetVariables();
  } else {
    acceptRule(std::move(arena.rules[rule]));
  }
  clearArena();
}

void actionAcceptConstraint(int body) {
  if (arena.builtinRefused || stopped) {
    resetVariables();
  } else {
    acceptConstraint(std::move(arena.bodies[body]));
  }
  clearArena();
}

int actionRule(int headAtom, int body) {
  Rule rule;
  rule.head.emplace();
  rule.head->push_back(std::move(arena.atoms[headAtom]));
  if (body != noBody) rule.body = std::move(arena.bodies[body]);
  uint32_t negatives = body != noBody ? arena.writtenNegatives[static_cast<std::size_t>(body)] : 0;
  rule.source = SourcePosition{sourceFiles.current, arena.headLine, negatives};
  return keep(arena.rules, std::move(rule));
}

int actionBody(int literal) {
  arena.writtenNegatives.push_back(arena.literals[literal].negated ? 1u : 0u);
  return keep(arena.bodies, makeBody(arena.literals[literal]));
}

int actionAddToBody(int body, int literal) {
  std::size_t position = arena.bodies[body].literals.size();
  if (arena.literals[literal].negated && position < 32) {
    arena.writtenNegatives[static_cast<std::size_t>(body)] |= 1u << position;
  }
  addLiteral(arena.bodies[body], arena.literals[literal]);
  return body;
}

int actionLiteral(int atom, bool negated) {
  return keep(arena.literals, Literal{std::move(arena.atoms[atom]), negated});
}

namespace {
// A predicate and its complement share one arity: the rewriting carries
// each to the other's update predicates. A conflict stops the input.
void checkComplementArity(const std::string& name, int32_t arity) {
  std::string complement = name.starts_with("-") ? name.substr(1) : "-" + name;
  auto other = find(predicates, complement);
  if (!other || arityOf(predicates, *other) == arity) return;
  reportInputError(name + ", first used with arity " + std::to_string(arityOf(predicates, *other)) + " (as " +
                   complement + "), now seen with arity " + std::to_string(arity));
  actionStopInput(Failure{1, "", Ending::AtOnce});
}
}  // namespace

int actionAtom(int name, bool classicallyNegated, int terms) {
  if (stopped) return keep(arena.atoms, Atom{});
  std::string predicateName = classicallyNegated ? "-" + arena.texts[name] : arena.texts[name];
  Atom atom;
  if (arena.atoms.empty()) arena.headLine = currentLine;
  if (terms != noTerms) {
    inputIsPropositional = false;
    atom.arguments = std::move(arena.termLists[terms]);
  }
  int32_t arity = atom.arguments ? static_cast<int32_t>(atom.arguments->size()) : 0;
  const int32_t known = count(predicates);
  atom.predicate = enterPredicate(predicateName, arity, PredicateKind::Undetermined);
  if (atom.predicate == noPredicate) {
    actionStopInput(Failure{1, "", Ending::AtOnce});
    atom.predicate = 0;
  } else if (atom.predicate >= known) {
    checkComplementArity(predicateName, arity);
  }
  return keep(arena.atoms, std::move(atom));
}

int actionTerms(int term) { return keep(arena.termLists, TermList{arena.terms[term]}); }

int actionAddTerm(int terms, int term) {
  arena.termLists[terms].push_back(arena.terms[term]);
  return terms;
}

int actionNameTerm(int name) { return keep(arena.terms, makeTerm(arena.texts[name])); }

int actionNumberTerm(int digits) {
  int32_t value = 0;
  for (char c : arena.texts[digits]) value = value * 10 + (c - '0');
  return keep(arena.terms, Term{TermKind::Integer, value});
}

int actionAnonymousTerm() { return keep(arena.terms, freshVariable()); }

int actionIdentName(int text) {
  std::string& name = arena.texts[text];
  if (name.size() > identifierLimit && !stopped) {
    name.resize(identifierLimit);
    reportCountedError("identifier too long, truncated to 31 characters");
  }
  return text;
}

int actionVName() { return keep(arena.texts, std::string("v")); }

int actionOperator(Builtin builtin) { return static_cast<int>(builtin); }

int actionBuiltin(int builtin, std::initializer_list<int> terms) {
  if (!arena.builtinsAllowed && !stopped) {
    reportCountedError(std::string("built-in predicate ") + builtinPredicate(static_cast<Builtin>(builtin)).name +
                       " needs the evaluation program type tarn");
    arena.builtinRefused = true;
  }
  Atom atom;
  atom.predicate = builtin;  // the built-ins hold the first indices
  atom.arguments.emplace();
  for (int term : terms) atom.arguments->push_back(arena.terms[term]);
  return keep(arena.atoms, std::move(atom));
}
