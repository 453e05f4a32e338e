/*
 * Builds each statement bottom-up from what the parser recognises and hands it to the model. Every
 * action puts its result in a list of the ParseState and returns a handle, the index in that list,
 * which later actions use to move or copy the piece into a larger one. Accepting a rule or
 * constraint, or defining a constant, ends the statement and clears those lists, so no handle
 * outlives its statement. Intervals and pools are kept aside until the atom is built, and a
 * statement holding them is accepted once for each combination of instances. Once a failure is
 * stored in stopped, no further statement is accepted.
 */
#include "input/parse_actions.h"

#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "input/acceptance.h"
#include "input/diagnostics.h"
#include "input/parse_input.h"
#include "input/parse_state.h"
#include "model/model.h"
#include "model/predicate_complements.h"
#include "model/source_files.h"

namespace {
// A form of the language that only the tarn type has: reported, and the
// statement dropped.
void refuseOutsideTarn(ParseState& state, std::string_view form) {
  if (state.builtinsAllowed || state.stopped) return;
  reportCountedError(state.diagnostics, std::string(form) + " needs the evaluation program type tarn");
  // Refusing drops one statement, not the input: the accepting actions look at this flag and
  // clearArena resets it, so the statements after it are still read and checked.
  state.formRefused = true;
}

// The body in the model's order, in a list of exactly its size.
Body finishBody(ParseState& state, BodyHandle handle) {
  // Positive literals come first, each group in its written order, and firstNegative is the index
  // where the negated ones begin. For "a, not b, c" the result is a, c, not b with firstNegative
  // 2. The literals are moved out, so a body can be finished only once.
  BodyParts& parts = state.bodies[static_cast<std::size_t>(handle.at)];
  Body body;
  body.literals.reserve(parts.positives.size() + parts.negatives.size());
  for (Literal& literal : parts.positives) body.literals.push_back(std::move(literal));
  for (Literal& literal : parts.negatives) body.literals.push_back(std::move(literal));
  body.firstNegative = parts.positives.size();
  return body;
}

// Returns an index rather than a pointer because push_back may move the list's elements when it
// grows.
template <typename Handle, typename T>
Handle keep(std::vector<T>& list, T value) {
  list.push_back(std::move(value));
  return Handle{static_cast<int>(list.size() - 1)};
}

// The view points into textBytes, so it must not be used after another actionTokenText, which may
// resize that buffer.
std::string_view textOf(const ParseState& state, TextHandle handle) {
  const TextSpan& span = state.texts[static_cast<std::size_t>(handle.at)];
  return std::string_view(state.textBytes.data() + span.start, span.length);
}

// Ends a statement: every handle given out before is invalid afterwards. The text buffer and the
// bodies only have their used counts set back, so their memory serves the next statement.
void clearArena(ParseState& state) {
  state.textUsed = 0;
  state.texts.clear();
  state.terms.clear();
  state.termLists.clear();
  state.atoms.clear();
  state.literals.clear();
  state.bodiesUsed = 0;
  state.rules.clear();
  clearVariables(state.variables);
  // These three lists are filled only after startExpanding has set expands, so without it they are
  // already empty and need no clearing.
  if (state.expands) {
    state.intervals.clear();
    state.nextTuple.clear();
    state.choices.clear();
    state.expands = false;
  }
  state.formRefused = false;
  state.headLine = 0;
}
}  // namespace

// Only the address of the constant overrides is kept, so settings must outlive the reading of the
// input.
void actionStartInput(ParseState& state, const InputSettings& settings) {
  clearArena(state);
  state.stopped.reset();
  state.builtinsAllowed = settings.builtinsAllowed;
  state.constantOverrides = &settings.constantOverrides;
}

Outcome actionFinishInput(ParseState& state) {
  clearArena(state);
  // Moving from an optional leaves it holding a moved-from value, so without the reset below the
  // state would still count as stopped.
  Outcome failure = std::move(state.stopped);
  state.stopped.reset();
  return failure;
}

void actionStopInput(ParseState& state, const Failure& failure) {
  // The first failure is kept; later ones are ignored, since they may only follow from it.
  if (!state.stopped) state.stopped = failure;
}

bool actionInputStopped(const ParseState& state) { return state.stopped.has_value(); }

// Copies the text, since a token's view lasts only until the next token is asked for. The span
// records an offset instead of a pointer because a resize may move the bytes already stored.
TextHandle actionTokenText(ParseState& state, std::string_view text) {
  const std::size_t used = state.textUsed;
  // Growing to twice what is needed keeps resizes rare: with 60 of 64 bytes used, a text of 10
  // does not fit in the 4 left, and the buffer becomes 2 * 70 + 64 = 204 bytes.
  if (state.textBytes.size() - used < text.size()) state.textBytes.resize(2 * (used + text.size()) + 64);
  char* to = state.textBytes.data() + used;
  // Most texts are a few bytes: a loop beats a call for them.
  if (text.size() <= 16) {
    for (std::size_t at = 0; at < text.size(); ++at) to[at] = text[at];
  } else {
    std::memcpy(to, text.data(), text.size());
  }
  state.textUsed = used + text.size();
  auto start = static_cast<uint32_t>(used);
  return keep<TextHandle>(state.texts, TextSpan{start, static_cast<uint32_t>(text.size()), {}});
}

// Counted: the rest of the input is not read, so the run must not go on
// with what happened to come before.
void actionParseError(ParseState& state, const char* message, std::string_view found) {
  // An input that is already stopped has its failure, so a parse error on top of it is not
  // reported.
  if (state.stopped) return;
  std::string_view text = message;
  if (text == "syntax error") {
    reportCountedError(state.diagnostics, "parse error at " + std::string(found));
  } else if (text == "memory exhausted") {
    reportCountedError(state.diagnostics, "parser stack overflow");
  } else {
    reportCountedError(state.diagnostics, text);
  }
}

void actionStartProgram(ParseState& state) { startUpdateProgram(state.model); }

namespace {
// The atoms of a statement that stand for instances.
void collectChoices(std::vector<Atom*>& places, Atom& atom) {
  // Such atoms carry predicate numbers from choiceAtom(0) downwards, so this one comparison tells
  // them from entered predicates and built-ins.
  if (atom.predicate <= choiceAtom(0)) places.push_back(&atom);
}

void collectChoices(std::vector<Atom*>& places, Body& body) {
  for (Literal& literal : body.literals) collectChoices(places, literal.atom);
}

// Accepts the statement once for each way of choosing an instance of each
// of its atoms that stand for instances, in the order of the written
// instances; after the first instance with an error the others are not
// looked at, since they are the same rule.
template <typename Statement, typename Accept>
void acceptInstances(ParseState& state, Statement& written, std::vector<Atom*>& places, Accept accept) {
  // The distance of the predicate number below choiceAtom(0) is the index into state.choices: an
  // atom two below it takes its instances from choices[2].
  std::vector<const std::vector<Atom>*> instances;
  for (Atom* place : places) {
    instances.push_back(&state.choices[static_cast<std::size_t>(choiceAtom(0) - place->predicate)]);
    if (instances.back()->empty()) return;  // an empty interval: no instance at all
  }
  // One counter for each place, the last turning fastest. With 2 and 3 instances the statement is
  // accepted 6 times, as (0,0), (0,1), (0,2), (1,0), (1,1), (1,2).
  std::vector<std::size_t> chosen(places.size(), 0);
  while (true) {
    // The copy's atoms that stand for instances, in the order of places.
    Statement instance = written;
    // The places point into the written statement, so the copy needs pointers of its own. They
    // must be collected in the order the caller used, head before body, or an instance would land
    // in the wrong atom.
    std::vector<Atom*> copies;
    if constexpr (std::is_same_v<Statement, Rule>) {
      if (instance.head) {
        for (Atom& atom : *instance.head) collectChoices(copies, atom);
      }
      if (instance.body) collectChoices(copies, *instance.body);
    } else {
      collectChoices(copies, instance);
    }
    for (std::size_t at = 0; at < copies.size(); ++at) *copies[at] = (*instances[at])[chosen[at]];
    // The count is compared around the call because accept returns nothing: a higher count means
    // this instance was reported.
    const unsigned errors = state.diagnostics.errorCount;
    accept(std::move(instance));
    if (state.diagnostics.errorCount != errors) return;
    // Steps the counters like an odometer: one that reaches its size goes back to 0 and the one
    // before it steps on. When the first wraps too, at is 0 and all combinations are done.
    std::size_t at = places.size();
    while (at > 0 && ++chosen[at - 1] == instances[at - 1]->size()) chosen[--at] = 0;
    if (at == 0) return;
  }
}
}  // namespace

// The statement is taken only if no form in it was refused and the input is not stopped, but the
// arena is cleared in either case so that the next statement starts empty.
void actionAcceptRule(ParseState& state, RuleHandle rule) {
  if (!state.formRefused && !state.stopped) {
    Rule& written = state.rules[rule.at];
    // Most of the work below is for intervals and pools; a rule without them is moved straight
    // into the model, with no copy and no search through its atoms.
    if (!state.expands) {
      acceptRule(state.model, std::move(written), state.variables, state.diagnostics);
    } else {
      std::vector<Atom*> places;
      if (written.head) {
        for (Atom& atom : *written.head) collectChoices(places, atom);
      }
      if (written.body) collectChoices(places, *written.body);
      if (places.empty()) {
        acceptRule(state.model, std::move(written), state.variables, state.diagnostics);
      } else {
        acceptInstances(state, written, places,
                        [&state](Rule&& instance) { acceptRule(state.model, std::move(instance), state.variables, state.diagnostics); });
      }
    }
  }
  clearArena(state);
}

void actionAcceptConstraint(ParseState& state, BodyHandle body) {
  if (!state.formRefused && !state.stopped) {
    // The places are collected after the body has been put in order: they are pointers to its
    // atoms, which finishBody moves into a new list.
    Body written = finishBody(state, body);
    std::vector<Atom*> places;
    if (state.expands) collectChoices(places, written);
    if (places.empty()) {
      acceptConstraint(state.model, std::move(written), state.variables, state.diagnostics);
    } else {
      acceptInstances(state, written, places, [&state](Body&& instance) {
        acceptConstraint(state.model, std::move(instance), state.variables, state.diagnostics);
      });
    }
  }
  clearArena(state);
}

// Moves the head atom out of the arena, so its handle is spent. With noBody the rule's body stays
// unset, which differs from a body without literals.
RuleHandle actionRule(ParseState& state, AtomHandle headAtom, BodyHandle body) {
  Rule rule;
  rule.head.emplace();
  rule.head->push_back(std::move(state.atoms[headAtom.at]));
  uint32_t negatives = 0;
  if (body.at != noBody.at) {
    rule.body = finishBody(state, body);
    // The mask still describes the order as written, which finishBody has given up by sorting the
    // literals.
    negatives = state.bodies[static_cast<std::size_t>(body.at)].writtenNegatives;
  }
  rule.source = SourcePosition{state.model.sourceFiles.current, state.headLine, negatives};
  return keep<RuleHandle>(state.rules, std::move(rule));
}

// Slots from bodiesUsed on keep what an earlier statement left in them. They are emptied here on
// reuse, which keeps the capacity of their lists.
BodyHandle actionBody(ParseState& state, LiteralHandle literal) {
  if (state.bodiesUsed == state.bodies.size()) state.bodies.emplace_back();
  BodyParts& parts = state.bodies[state.bodiesUsed];
  parts.positives.clear();
  parts.negatives.clear();
  parts.writtenNegatives = 0;
  BodyHandle body{static_cast<int>(state.bodiesUsed++)};
  return actionAddToBody(state, body, literal);
}

BodyHandle actionAddToBody(ParseState& state, BodyHandle body, LiteralHandle literal) {
  BodyParts& parts = state.bodies[static_cast<std::size_t>(body.at)];
  Literal& added = state.literals[literal.at];
  // The literal's place as written is the number of literals already added, so it must be taken
  // before either list grows.
  std::size_t position = parts.positives.size() + parts.negatives.size();
  if (added.negated) {
    // Bit n is set when the literal at place n, counted from 0, is negated: "a, not b, c, not d"
    // gives bits 1 and 3, so 10. Literals from the 33rd on have no bit, and shifting a 32-bit
    // value that far would be undefined.
    if (position < 32) parts.writtenNegatives |= 1u << position;
    parts.negatives.push_back(std::move(added));
  } else {
    parts.positives.push_back(std::move(added));
  }
  return body;
}

LiteralHandle actionLiteral(ParseState& state, AtomHandle atom, bool negated) {
  return keep<LiteralHandle>(state.literals, Literal{std::move(state.atoms[atom.at]), negated});
}

namespace {
// "FILE: line N" of the predicate's first use, as diagnostics show a place;
// empty when not known.
std::string firstUsePlace(const ParseState& state, int32_t predicate) {
  const FirstUse use = firstUseOf(state.model, predicate);
  if (use.line == 0) return "";
  const SourceFiles& files = state.model.sourceFiles;
  // An input the model has no name for is the one being read (a caller
  // that parses a text of its own).
  const std::string& file =
      use.file < files.names.size() ? diagnosticFileName(files, use.file) : state.diagnostics.fileName;
  return (file.empty() ? "" : file + ": ") + "line " + std::to_string(use.line);
}

// Arities differ: "NAME, first used with arity A (PLACE), now seen with
// arity B", where PLACE says which predicate was used (as), and where.
void reportArityConflict(ParseState& state, std::string_view name, int32_t first, std::string_view as,
                         int32_t arity) {
  std::string place = as.empty() ? "" : "as " + std::string(as);
  if (std::string at = firstUsePlace(state, first); !at.empty()) place += (place.empty() ? "" : ", ") + at;
  reportInputError(state.diagnostics, std::string(name) + ", first used with arity " +
                                          std::to_string(arityOf(state.model.predicates, first)) +
                                          (place.empty() ? "" : " (" + place + ")") + ", now seen with arity " +
                                          std::to_string(arity));
}

// A predicate and its complement share one arity: the rewriting carries
// each to the other's update predicates. A conflict stops the input.
void checkComplementArity(ParseState& state, std::string_view name, int32_t arity) {
  // A buffer separate from predicateName, since name may be a view into that one.
  std::string& complement = state.complementName;
  complementName(name, complement);
  const PredicateTable& predicates = state.model.predicates;
  auto other = find(predicates, complement);
  // A complement that is not entered yet is no conflict. The check runs when a predicate is new,
  // so whichever of the two comes second finds the first.
  if (!other || arityOf(predicates, *other) == arity) return;
  reportArityConflict(state, name, *other, complement, arity);
  actionStopInput(state, Failure{1, "", Ending::AtOnce});
}
}  // namespace

namespace {
// The atom of the predicate named with the arguments, its predicate entered.
Atom enteredAtom(ParseState& state, std::string_view predicateName, NameKey key, std::optional<TermList> arguments) {
  Model& model = state.model;
  Atom atom;
  if (arguments) {
    model.inputIsPropositional = false;
    atom.arguments = std::move(arguments);
  }
  int32_t arity = atom.arguments ? static_cast<int32_t>(atom.arguments->size()) : 0;
  // Taken before the insert, so that an index at or above it marks a new predicate: with 7 known,
  // index 7 is new and index 3 was there before.
  const int32_t known = count(model.predicates);
  InsertResult entered = insert(model.predicates, predicateName, key, arity, PredicateKind::Undetermined);
  atom.predicate = entered.index;
  if (!entered.ok) {
    // While messages are withheld, the conflict is only marked, not reported.
    if (state.diagnostics.withhold) {
      state.diagnostics.withheld = true;
    } else {
      const int32_t first = arityOf(model.predicates, entered.index);
      // An insert can fail with equal arities, so the arity message is given only when they really
      // differ; entered.index is then the predicate entered earlier.
      if (first != arity) reportArityConflict(state, predicateName, entered.index, "", arity);
      reportPredicateConflict(model, predicateName, entered.index, first);  // the kind's line, if any
    }
    actionStopInput(state, Failure{1, "", Ending::AtOnce});
    // The input is stopped now, so the statement is not accepted and this index is not put to use.
    atom.predicate = 0;
  } else if (atom.predicate >= known) {
    noteFirstUse(model, atom.predicate, FirstUse{model.sourceFiles.current, state.diagnostics.line});
    checkComplementArity(state, predicateName, arity);
  }
  return atom;
}

// actionInterval makes such terms: kind Unset, with the index into state.intervals as the value.
bool holdsInterval(const Term& term) { return term.kind == TermKind::Unset; }

// The lists of a pool form a chain that ends with -1. Lists made after the last startExpanding lie
// beyond the vector's end and count as having no successor.
int nextTuple(const ParseState& state, int tuple) {
  return static_cast<std::size_t>(tuple) < state.nextTuple.size() ? state.nextTuple[static_cast<std::size_t>(tuple)] : -1;
}

// The instances of the atom: for each argument list of its pool, each
// choice of a value of each of its intervals, the first argument varying
// slowest, as clingo lists them.
std::vector<Atom> atomInstances(ParseState& state, std::string_view predicateName, NameKey key, TermsHandle terms) {
  std::vector<Atom> instances;
  for (int tuple = terms.at; tuple != -1 && !state.stopped; tuple = nextTuple(state, tuple)) {
    const TermList& written = state.termLists[static_cast<std::size_t>(tuple)];
    // The copy steps through the values while written keeps its interval terms. Each interval
    // starts at its lower bound.
    TermList values = written;
    std::vector<std::pair<std::size_t, std::pair<int32_t, int32_t>>> ranges;  // argument, its bounds
    bool empty = false;
    for (std::size_t at = 0; at < written.size(); ++at) {
      if (!holdsInterval(written[at])) continue;
      const std::pair<int32_t, int32_t> bounds = state.intervals[static_cast<std::size_t>(written[at].value)];
      empty = empty || bounds.first > bounds.second;
      ranges.push_back({at, bounds});
      values[at] = Term{TermKind::Integer, bounds.first};
    }
    // An empty interval gives this argument list no instance, but the other lists of the pool
    // still give theirs. A list without intervals passes once. For p(1..2, 5..6) the instances are
    // (1,5), (1,6), (2,5), (2,6).
    while (!empty && !state.stopped) {
      instances.push_back(enteredAtom(state, predicateName, key, values));
      // The last interval not at its end steps on; those after it start again.
      std::size_t step = ranges.size();
      for (; step > 0; --step) {
        const auto& [at, bounds] = ranges[step - 1];
        // Comparing before adding keeps the value within its bounds, so an upper bound at the
        // largest int32_t does not overflow.
        if (values[at].value < bounds.second) {
          ++values[at].value;
          break;
        }
        values[at].value = bounds.first;
      }
      if (step == 0) break;
    }
  }
  return instances;
}

// Even in a statement that expands, an atom with a single list free of intervals needs no copies
// and takes the ordinary path.
bool needsInstances(const ParseState& state, TermsHandle terms) {
  if (terms.at == noTerms.at) return false;
  if (nextTuple(state, terms.at) != -1) return true;
  const TermList& list = state.termLists[static_cast<std::size_t>(terms.at)];
  return std::any_of(list.begin(), list.end(), holdsInterval);
}
}  // namespace

AtomHandle actionAtom(ParseState& state, TextHandle name, bool classicallyNegated, TermsHandle terms) {
  // Later actions still index the atoms with the handle they get, so an empty atom is kept
  // although the statement will be dropped.
  if (state.stopped) return keep<AtomHandle>(state.atoms, Atom{});
  // The name as read, or with its "-" in front in a reused buffer.
  std::string_view predicateName = textOf(state, name);
  const TextSpan& span = state.texts[static_cast<std::size_t>(name.at)];
  NameKey key;
  if (classicallyNegated) {
    state.predicateName.assign(1, '-');
    state.predicateName += predicateName;
    predicateName = state.predicateName;
    // A span has one key, and the two flags tell whether it belongs to the plain name or to the
    // name with "-" in front. Only the matching one may be used; otherwise the key is computed
    // here.
    key = span.keyedNegated ? span.key : keyOf(predicateName);
  } else {
    key = span.keyed ? span.key : keyOf(predicateName);
  }
  // The list is empty only before a statement's first atom, which is the head when the statement
  // is a rule. Its line is what actionRule records, even if the body runs over several lines.
  if (state.atoms.empty()) state.headLine = state.diagnostics.line;
  if (state.expands && needsInstances(state, terms)) {
    const std::string written(predicateName);  // the buffer is reused for each instance's complement
    Atom standing;
    // The number is taken from the size before the push, so it names the entry that the next line
    // adds.
    standing.predicate = choiceAtom(state.choices.size());
    state.choices.push_back(atomInstances(state, written, key, terms));
    return keep<AtomHandle>(state.atoms, std::move(standing));
  }
  std::optional<TermList> arguments;
  if (terms.at != noTerms.at) arguments = std::move(state.termLists[static_cast<std::size_t>(terms.at)]);
  return keep<AtomHandle>(state.atoms, enteredAtom(state, predicateName, key, std::move(arguments)));
}

TermsHandle actionTerms(ParseState& state, TermHandle term) {
  return keep<TermsHandle>(state.termLists, TermList{state.terms[term.at]});
}

namespace {
// A bound of an interval: a number, or a constant whose value, given by
// -c= or by a #const read before, is one.
std::optional<int32_t> boundValue(ParseState& state, const Term& bound) {
  if (bound.kind == TermKind::Integer) return bound.value;
  if (bound.kind != TermKind::Constant) return std::nullopt;
  const std::string_view name = nameOf(state.model.constants, bound.value);
  // An override decides alone: once the name matches, a #const of the same name is not looked at,
  // even when the given value is no number.
  if (state.constantOverrides != nullptr) {
    for (const ConstantOverride& given : *state.constantOverrides) {
      if (given.name != name) continue;
      const char first = given.value[0];
      if (first != '-' && (first < '0' || first > '9')) return std::nullopt;
      return static_cast<int32_t>(std::stol(given.value));
    }
  }
  // A part read ahead of the parts before it cannot see their definitions.
  if (state.diagnostics.withhold) state.diagnostics.withheld = true;
  for (const ConstantDefinition& definition : state.model.constantDefinitions) {
    if (definition.constant != bound.value) continue;
    // A constant defined as another constant is not followed further: after "#const n = 5." the
    // bound n is 5, but after "#const m = n." the bound m has no value.
    if (definition.value.kind != TermKind::Integer) return std::nullopt;
    return definition.value.value;
  }
  return std::nullopt;
}

// Called for every interval and pool: resize leaves the links already set and gives each list made
// since then a -1, so that actionPool can index any list made so far.
void startExpanding(ParseState& state) {
  state.expands = true;
  state.nextTuple.resize(state.termLists.size(), -1);
}
}  // namespace

TermHandle actionInterval(ParseState& state, TermHandle low, TermHandle high) {
  refuseOutsideTarn(state, "an interval");
  startExpanding(state);
  std::optional<int32_t> from = boundValue(state, state.terms[low.at]);
  std::optional<int32_t> to = boundValue(state, state.terms[high.at]);
  // One message is enough for a statement already refused, and a part marked as withheld gives
  // none.
  if ((!from || !to) && !state.stopped && !state.formRefused && !state.diagnostics.withheld) {
    reportCountedError(state.diagnostics, "the bounds of an interval must be numbers or constants defined as numbers before");
    state.formRefused = true;
  }
  // With neither bound known this becomes 1..0, an empty interval, which yields no instance.
  state.intervals.push_back({from.value_or(1), to.value_or(0)});
  // The term only carries the index of its interval; atomInstances replaces it by an integer
  // before the atom is entered.
  return keep<TermHandle>(state.terms, Term{TermKind::Unset, static_cast<int32_t>(state.intervals.size() - 1)});
}

TermsHandle actionPool(ParseState& state, TermsHandle pool, TermsHandle more) {
  refuseOutsideTarn(state, "a pool");
  startExpanding(state);
  // Walks to the end of the chain so that the lists stay in written order. For p(1;2;3), with
  // lists 0, 1 and 2 joined in turn, link 0 becomes 1 and then link 1 becomes 2, while the handle
  // stays that of list 0.
  int last = pool.at;
  while (state.nextTuple[static_cast<std::size_t>(last)] != -1) last = state.nextTuple[static_cast<std::size_t>(last)];
  state.nextTuple[static_cast<std::size_t>(last)] = more.at;
  return pool;
}

TermsHandle actionAddTerm(ParseState& state, TermsHandle terms, TermHandle term) {
  state.termLists[terms.at].push_back(state.terms[term.at]);
  return terms;
}

TermHandle actionNameTerm(ParseState& state, TextHandle name) {
  const TextSpan& span = state.texts[static_cast<std::size_t>(name.at)];
  std::string_view text = textOf(state, name);
  // A key computed by actionIdentName is passed on, so that the name need not be keyed again.
  Term term = span.keyed ? makeTerm(state.model, state.variables, text, span.key)
                         : makeTerm(state.model, state.variables, text);
  return keep<TermHandle>(state.terms, term);
}

namespace {
int32_t numberValue(const ParseState& state, TextHandle digits) {
  int32_t value = 0;  // at most nine digits
  // "407" goes through 4, 40 and 407. Nine digits reach at most 999999999, below the int32_t limit
  // of 2147483647, so neither the value nor its negation overflows. The text must hold digits
  // only.
  for (char c : textOf(state, digits)) value = value * 10 + (c - '0');
  return value;
}
}  // namespace

TermHandle actionNumberTerm(ParseState& state, TextHandle digits) {
  return keep<TermHandle>(state.terms, Term{TermKind::Integer, numberValue(state, digits)});
}

TermHandle actionNegativeNumberTerm(ParseState& state, TextHandle digits) {
  const int32_t value = -numberValue(state, digits);
  refuseOutsideTarn(state, "the negative number " + std::to_string(value));
  return keep<TermHandle>(state.terms, Term{TermKind::Integer, value});
}

TermHandle actionAnonymousTerm(ParseState& state) { return keep<TermHandle>(state.terms, freshVariable(state.variables)); }

TextHandle actionIdentName(ParseState& state, TextHandle text) {
  TextSpan& name = state.texts[static_cast<std::size_t>(text.at)];
  std::string_view written = textOf(state, text);
  // A name that begins with a capital gets no key: actionNameTerm then calls makeTerm without one,
  // and actionAtom computes its own. The text must not be empty.
  if (written[0] < 'A' || written[0] > 'Z') {
    name.key = keyOf(written);
    name.keyed = true;
    // actionAtom looks the name up only after its arguments are built, which gives the slot time
    // to arrive in the cache.
    prefetchSlot(state.model.predicates, name.key);
  }
  return text;
}

// Replaces the span's key by that of the name with "-", so a name must not go through
// actionIdentName as well: keyed would then stand for the wrong key.
TextHandle actionNegatedName(ParseState& state, TextHandle text) {
  TextSpan& name = state.texts[static_cast<std::size_t>(text.at)];
  state.predicateName.assign(1, '-');
  state.predicateName += textOf(state, text);
  name.key = keyOf(state.predicateName);
  name.keyedNegated = true;
  prefetchSlot(state.model.predicates, name.key);
  return text;
}

// The token for "v" is a kind of its own, and tokens carry text only for identifiers and numbers,
// so the text is supplied here.
TextHandle actionVName(ParseState& state) { return actionIdentName(state, actionTokenText(state, "v")); }
TextHandle actionNegatedVName(ParseState& state) { return actionNegatedName(state, actionTokenText(state, "v")); }

AtomHandle actionBuiltin(ParseState& state, Builtin builtin, std::initializer_list<TermHandle> terms) {
  refuseOutsideTarn(state, std::string("built-in predicate ") + builtinPredicate(builtin).name);
  // One bit for each built-in: the one with index 3 sets the value 8.
  state.model.builtinsUsed |= 1u << static_cast<unsigned>(builtin);
  Atom atom;
  // No insert is needed, so the arity and complement checks of enteredAtom do not apply here.
  atom.predicate = static_cast<int32_t>(builtin);  // the built-ins hold the first indices
  atom.arguments.emplace();
  for (TermHandle term : terms) atom.arguments->push_back(state.terms[term.at]);
  return keep<AtomHandle>(state.atoms, std::move(atom));
}

namespace {
// A definition of the same constant read before, if any.
const ConstantDefinition* earlierDefinition(const Model& model, int32_t constant) {
  for (const ConstantDefinition& definition : model.constantDefinitions) {
    if (definition.constant == constant) return &definition;
  }
  return nullptr;
}
}  // namespace

// Ends its statement by itself: each way out clears the arena, since no accepting action follows.
// The name is a view into the arena's text, so it is used only before that.
void actionDefineConstant(ParseState& state, TextHandle name, TermHandle value) {
  const std::string_view written = textOf(state, name);
  const Term term = state.terms[value.at];
  refuseOutsideTarn(state, "#const");
  if (state.stopped || state.formRefused) {
    clearArena(state);
    return;
  }
  // A part read ahead of the parts before it cannot tell whether an
  // earlier part defines the name too: it is read again in order.
  if (state.diagnostics.withhold) {
    state.diagnostics.withheld = true;
    clearArena(state);
    return;
  }
  Model& model = state.model;
  if (written[0] < 'a' || written[0] > 'z') {
    reportCountedError(state.diagnostics, "#const needs a name that begins with a lower-case letter, not " +
                                              std::string(written));
  } else if (term.kind == TermKind::Variable) {
    reportCountedError(state.diagnostics, "the value of #const " + std::string(written) + " is a variable");
  } else {
    // Constants in terms are numbered by the same table, which lets boundValue compare a bound's
    // value with the constant defined here.
    const int32_t constant = intern(model.constants, written);
    // The first definition stays and a second is only reported, so the list holds at most one
    // entry for each constant and boundValue can stop at the first match.
    if (const ConstantDefinition* first = earlierDefinition(model, constant)) {
      reportCountedError(state.diagnostics, "#const " + std::string(written) + " is defined a second time; first in " +
                                                diagnosticFileName(model.sourceFiles, first->file) + ", line " +
                                                std::to_string(first->line));
    } else {
      model.constantDefinitions.push_back(
          ConstantDefinition{constant, term, model.sourceFiles.current, state.diagnostics.line});
    }
  }
  clearArena(state);
}
