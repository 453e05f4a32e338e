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

// A token's text within the statement's bytes. A name's key is computed
// when the name is read, and the slot of its predicate fetched then, so that
// the look-up once the atom is complete finds it at hand.
struct TextSpan {
  uint32_t start;
  uint32_t length;
  NameKey key{};
};

// A body as it is read: positive and default-negated literals apart, each
// in the order read, so adding a literal never moves the others.
struct BodyParts {
  std::vector<Literal> positives;
  std::vector<Literal> negatives;
  uint32_t writtenNegatives = 0;  // as in SourcePosition
};

struct StatementArena {
  // The texts of the statement's names and numbers, one after another: one
  // buffer that keeps its capacity from statement to statement.
  std::string textBytes;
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
  VariableTable variables;
  // Reused for the predicate name of an atom and its complement.
  std::string predicateName;
  std::string complementName;
  // A built-in literal was read for a type without built-ins; the statement
  // is dropped so it can never refer to an ordinary predicate.
  bool builtinRefused = false;
  bool builtinsAllowed = true;
  unsigned headLine = 0;  // where the statement's first atom was read
};

StatementArena arena;
// Outlives the statements: the input stops at it.
Outcome stopped;

// The body in the model's order, in a list of exactly its size.
Body finishBody(BodyHandle handle) {
  BodyParts& parts = arena.bodies[static_cast<std::size_t>(handle.at)];
  Body body;
  body.literals.reserve(parts.positives.size() + parts.negatives.size());
  for (Literal& literal : parts.positives) body.literals.push_back(std::move(literal));
  for (Literal& literal : parts.negatives) body.literals.push_back(std::move(literal));
  body.firstNegative = parts.positives.size();
  return body;
}

template <typename Handle, typename T>
Handle keep(std::vector<T>& list, T value) {
  list.push_back(std::move(value));
  return Handle{static_cast<int>(list.size() - 1)};
}

std::string_view textOf(TextHandle handle) {
  const TextSpan& span = arena.texts[static_cast<std::size_t>(handle.at)];
  return std::string_view(arena.textBytes).substr(span.start, span.length);
}

void clearArena() {
  arena.textBytes.clear();
  arena.texts.clear();
  arena.terms.clear();
  arena.termLists.clear();
  arena.atoms.clear();
  arena.literals.clear();
  arena.bodiesUsed = 0;
  arena.rules.clear();
  clearVariables(arena.variables);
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

TextHandle actionTokenText(std::string_view text) {
  auto start = static_cast<uint32_t>(arena.textBytes.size());
  arena.textBytes += text;
  return keep<TextHandle>(arena.texts, TextSpan{start, static_cast<uint32_t>(text.size()), {}});
}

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

void actionAcceptRule(RuleHandle rule) {
  if (!arena.builtinRefused && !stopped) acceptRule(std::move(arena.rules[rule.at]));
  clearArena();
}

void actionAcceptConstraint(BodyHandle body) {
  if (!arena.builtinRefused && !stopped) acceptConstraint(finishBody(body));
  clearArena();
}

RuleHandle actionRule(AtomHandle headAtom, BodyHandle body) {
  Rule rule;
  rule.head.emplace();
  rule.head->push_back(std::move(arena.atoms[headAtom.at]));
  uint32_t negatives = 0;
  if (body.at != noBody.at) {
    rule.body = finishBody(body);
    negatives = arena.bodies[static_cast<std::size_t>(body.at)].writtenNegatives;
  }
  rule.source = SourcePosition{sourceFiles.current, arena.headLine, negatives};
  return keep<RuleHandle>(arena.rules, std::move(rule));
}

BodyHandle actionBody(LiteralHandle literal) {
  if (arena.bodiesUsed == arena.bodies.size()) arena.bodies.emplace_back();
  BodyParts& parts = arena.bodies[arena.bodiesUsed];
  parts.positives.clear();
  parts.negatives.clear();
  parts.writtenNegatives = 0;
  BodyHandle body{static_cast<int>(arena.bodiesUsed++)};
  return actionAddToBody(body, literal);
}

BodyHandle actionAddToBody(BodyHandle body, LiteralHandle literal) {
  BodyParts& parts = arena.bodies[static_cast<std::size_t>(body.at)];
  Literal& added = arena.literals[literal.at];
  std::size_t position = parts.positives.size() + parts.negatives.size();
  if (added.negated) {
    if (position < 32) parts.writtenNegatives |= 1u << position;
    parts.negatives.push_back(std::move(added));
  } else {
    parts.positives.push_back(std::move(added));
  }
  return body;
}

LiteralHandle actionLiteral(AtomHandle atom, bool negated) {
  return keep<LiteralHandle>(arena.literals, Literal{std::move(arena.atoms[atom.at]), negated});
}

namespace {
// A predicate and its complement share one arity: the rewriting carries
// each to the other's update predicates. A conflict stops the input.
void checkComplementArity(std::string_view name, int32_t arity) {
  std::string& complement = arena.complementName;
  complement.clear();
  if (name.starts_with("-")) {
    complement += name.substr(1);
  } else {
    complement += '-';
    complement += name;
  }
  auto other = find(predicates, complement);
  if (!other || arityOf(predicates, *other) == arity) return;
  reportInputError(std::string(name) + ", first used with arity " + std::to_string(arityOf(predicates, *other)) +
                   " (as " + complement + "), now seen with arity " + std::to_string(arity));
  actionStopInput(Failure{1, "", Ending::AtOnce});
}
}  // namespace

AtomHandle actionAtom(TextHandle name, bool classicallyNegated, TermsHandle terms) {
  if (stopped) return keep<AtomHandle>(arena.atoms, Atom{});
  std::string& predicateName = arena.predicateName;
  predicateName.clear();
  if (classicallyNegated) predicateName += '-';
  predicateName += textOf(name);
  const NameKey key = classicallyNegated ? keyOf(predicateName) : arena.texts[static_cast<std::size_t>(name.at)].key;
  Atom atom;
  if (arena.atoms.empty()) arena.headLine = currentLine;
  if (terms.at != noTerms.at) {
    inputIsPropositional = false;
    atom.arguments = std::move(arena.termLists[terms.at]);
  }
  int32_t arity = atom.arguments ? static_cast<int32_t>(atom.arguments->size()) : 0;
  const int32_t known = count(predicates);
  atom.predicate = enterPredicate(predicateName, key, arity, PredicateKind::Undetermined);
  if (atom.predicate == noPredicate) {
    actionStopInput(Failure{1, "", Ending::AtOnce});
    atom.predicate = 0;
  } else if (atom.predicate >= known) {
    checkComplementArity(predicateName, arity);
  }
  return keep<AtomHandle>(arena.atoms, std::move(atom));
}

TermsHandle actionTerms(TermHandle term) {
  return keep<TermsHandle>(arena.termLists, TermList{arena.terms[term.at]});
}

TermsHandle actionAddTerm(TermsHandle terms, TermHandle term) {
  arena.termLists[terms.at].push_back(arena.terms[term.at]);
  return terms;
}

TermHandle actionNameTerm(TextHandle name) { return keep<TermHandle>(arena.terms, makeTerm(arena.variables, textOf(name))); }

TermHandle actionNumberTerm(TextHandle digits) {
  int32_t value = 0;
  for (char c : textOf(digits)) value = value * 10 + (c - '0');
  return keep<TermHandle>(arena.terms, Term{TermKind::Integer, value});
}

TermHandle actionAnonymousTerm() { return keep<TermHandle>(arena.terms, freshVariable(arena.variables)); }

TextHandle actionIdentName(TextHandle text) {
  TextSpan& name = arena.texts[static_cast<std::size_t>(text.at)];
  if (name.length > identifierLimit && !stopped) {
    name.length = identifierLimit;
    reportCountedError("identifier too long, truncated to 31 characters");
  }
  name.key = keyOf(textOf(text));
  prefetchSlot(predicates, name.key);
  return text;
}

TextHandle actionVName() { return actionIdentName(actionTokenText("v")); }

AtomHandle actionBuiltin(Builtin builtin, std::initializer_list<TermHandle> terms) {
  if (!arena.builtinsAllowed && !stopped) {
    reportCountedError(std::string("built-in predicate ") + builtinPredicate(builtin).name +
                       " needs the evaluation program type tarn");
    arena.builtinRefused = true;
  }
  Atom atom;
  atom.predicate = static_cast<int32_t>(builtin);  // the built-ins hold the first indices
  atom.arguments.emplace();
  for (TermHandle term : terms) atom.arguments->push_back(arena.terms[term.at]);
  return keep<AtomHandle>(arena.atoms, std::move(atom));
}
