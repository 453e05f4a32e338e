#include "input/part_merge.h"

#include <cassert>
#include <string>
#include <string_view>

#include "model/predicate_complements.h"

namespace {
// The slots a few dozen names on are fetched while one is looked up, and
// the facts of the entries in them half as many names on: a large input's
// table is far larger than the caches, and each look-up takes a few dozen
// nanoseconds of the thread, so that is about how long a fetch takes.
// Measured: 32 instead of 16, the read phase at 300 MB 7% shorter, at 1 GB
// 19%.
constexpr std::size_t fetchedAhead = 32;

// The keys of a part's names from the first on, each reckoned once, as far
// ahead as they are fetched.
struct KeysAhead {
  const PartNames& names;
  NameKey keys[fetchedAhead + 1];
  std::size_t reckoned = 0;  // the keys of the names below are in keys

  explicit KeysAhead(const PartNames& of) : names(of) {}
  // The key of name at, once every name below at was asked for.
  const NameKey& operator[](std::size_t at) {
    for (; reckoned <= at; ++reckoned) keys[reckoned % (fetchedAhead + 1)] = keyOf(nameAt(names, reckoned));
    return keys[at % (fetchedAhead + 1)];
  }
};

// Enters the part's predicates into the model in the part's order, with
// the checks reading the part in order makes, and gives each one's index
// there. A conflict of arities, with the name's earlier use or with its
// complement, makes the model forget what was entered: false. (The
// conflicts within the part it reported when it was read.)
bool enterPredicates(Model& model, const InputPart& part, unsigned firstLine, std::vector<int32_t>& indices) {
  const PartNames& names = part.predicates;
  PredicateTable& run = model.predicates;
  assert(part.model.builtinCount == model.builtinCount);
  const auto builtins = static_cast<std::size_t>(model.builtinCount);
  const int32_t known = count(run);
  indices.resize(builtins + nameCount(names));
  for (std::size_t at = 0; at < builtins; ++at) indices[at] = static_cast<int32_t>(at);
  std::string complement;
  std::string complementAhead;
  KeysAhead keys(names);
  for (std::size_t at = 0; at < nameCount(names); ++at) {
    if (at + fetchedAhead < nameCount(names)) prefetchSlot(run, keys[at + fetchedAhead]);
    // A new name's complement is looked up as well: its slot is fetched
    // as early as the name is seen to be new.
    const std::size_t soon = at + fetchedAhead / 2;
    if (soon < nameCount(names) && prefetchEntry(run, keys[soon])) {
      complementName(nameAt(names, soon), complementAhead);
      prefetchSlot(run, keyOf(complementAhead));
    }
    const std::string_view name = nameAt(names, at);
    const int32_t arity = names.arities[at];
    const int32_t before = count(run);
    InsertResult entered = insert(run, name, keys[at], arity, PredicateKind::Undetermined);
    bool conflict = !entered.ok;
    if (!conflict && entered.index == before) {
      complementName(name, complement);
      std::optional<int32_t> other = find(run, complement);
      conflict = other && arityOf(run, *other) != arity;
    }
    if (conflict) {
      dropEntriesFrom(run, known);
      return false;
    }
    indices[builtins + at] = entered.index;
    if (entered.index == before) {
      const FirstUse own = firstUseOf(part.model, static_cast<int32_t>(builtins + at));
      noteFirstUse(model, entered.index, FirstUse{own.file, own.line == 0 ? 0 : firstLine + own.line - 1});
    }
  }
  return true;
}

void enterConstants(Model& model, const InputPart& part, std::vector<int32_t>& indices) {
  const PartNames& names = part.constants;
  indices.resize(nameCount(names));
  KeysAhead keys(names);
  for (std::size_t at = 0; at < nameCount(names); ++at) {
    if (at + fetchedAhead < nameCount(names)) prefetchSlot(model.constants, keys[at + fetchedAhead]);
    indices[at] = intern(model.constants, nameAt(names, at), keys[at]);
  }
}

void mapAtom(Atom& atom, const PartRules& rules) {
  atom.predicate = rules.predicates[static_cast<std::size_t>(atom.predicate)];
  if (!atom.arguments) return;
  for (Term& term : *atom.arguments) {
    if (term.kind == TermKind::Constant) term.value = rules.constants[static_cast<std::size_t>(term.value)];
  }
}

void mapBody(Body& body, const PartRules& rules) {
  for (Literal& literal : body.literals) mapAtom(literal.atom, rules);
}

// Where a program's rules end once a part's rules, read from 1 at
// firstLine, follow start.
RuleStoreEnd endAfter(const RuleStoreEnd& start, const RuleStore& own, unsigned firstLine) {
  if (own.count == 0) return start;
  return {start.count + own.count, own.lastFile, firstLine + own.lastLine - 1};
}
}  // namespace

bool mergePart(Model& model, MergedParts& merged, InputPart& part, PartRules& rules) {
  if (!part.quiet) return false;
  if (part.emptyBetween) {
    merged.line += part.lineEnds;
    return true;
  }
  if (part.from != merged.position) return false;
  const Model& own = part.model;
  if (!enterPredicates(model, part, merged.line, rules.predicates)) return false;
  enterConstants(model, part, rules.constants);
  rules.firstLine = merged.line;
  rules.programs.clear();
  const std::vector<UpdateProgram>& programs = own.updateSequence.programs;
  RuleStoreEnd end = merged.openProgramEnd;
  for (std::size_t at = 0; at < programs.size(); ++at) {
    if (at > 0) {
      startUpdateProgram(model);
      end = RuleStoreEnd{};
    }
    const RuleStore& ownRules = programs[at].rules;
    if (ownRules.count == 0) continue;
    assert(!model.updateSequence.programs.empty());
    rules.programs.push_back({at, model.updateSequence.currentProgram, end, RuleStore{}});
    end = endAfter(end, ownRules, rules.firstLine);
  }
  for (Constraint& constraint : part.model.rewrittenConstraints) {
    mapBody(constraint.body, rules);
    model.rewrittenConstraints.push_back(std::move(constraint));
  }
  part.model.rewrittenConstraints.clear();
  // Only the rules are read again: the names' memory goes at once.
  part.predicates = PartNames{};
  part.constants = PartNames{};
  part.model.firstUses = {};
  if (!own.inputIsPropositional) model.inputIsPropositional = false;
  model.builtinsUsed |= own.builtinsUsed;
  merged.openProgramEnd = end;
  merged.line += part.lineEnds;
  merged.position = *part.reached;
  return true;
}

void expectConstantsLike(Model& model, const InputPart& part, uint64_t inputEnd) {
  const uint64_t sampled = part.end - part.start;
  if (!part.quiet || sampled == 0 || inputEnd <= part.start) return;
  // Three quarters of what the sample says: a first part is often denser
  // in names than the rest (the first constants are the shortest), and a
  // guess just past a power of two would double the index. Measured on
  // flat facts: 10^5 read with 15-20% less CPU; at 10^6 the whole guess
  // raised the peak from 112 to 145 MB, three quarters of it kept 112.
  const auto expected =
      static_cast<std::size_t>(nameCount(part.constants) * (inputEnd - part.start) / sampled * 3 / 4);
  reserve(model.constants, static_cast<std::size_t>(count(model.constants)) + expected);
}

void encodePartRules(const InputPart& part, PartRules& rules) {
  const RuleRenumbering renumbering{&rules.predicates, &rules.constants, rules.firstLine - 1};
  for (PartRules::Program& program : rules.programs) {
    program.encoded = storeContinuing(program.start);
    appendRenumbered(program.encoded, part.model.updateSequence.programs[program.own].rules, renumbering);
  }
}

void appendPartRules(Model& model, PartRules& rules) {
  for (PartRules::Program& program : rules.programs) {
    RuleStore& store = model.updateSequence.programs[program.index].rules;
    assert(endOf(store).count == program.start.count && endOf(store).lastLine == program.start.lastLine &&
           endOf(store).lastFile == program.start.lastFile);
    appendStore(store, std::move(program.encoded));
  }
  rules.programs.clear();
}
