#include "input/part_merge.h"

#include <cassert>
#include <string>
#include <string_view>

namespace {
void complementOf(std::string_view name, std::string& complement) {
  complement.clear();
  if (name.starts_with("-")) {
    complement += name.substr(1);
  } else {
    complement += '-';
    complement += name;
  }
}

// The run's index of each of the part's predicates, those new to the run
// numbered on from its last one, as reading the part in order would enter
// them; false when that reading would stop at a conflict of arities. The
// conflicts within the part it reported when it was read.
bool predicateIndices(const Model& model, const InputPart& part, std::vector<int32_t>& indices) {
  const Model& own = part.model;
  const PredicateTable& run = model.predicates;
  const PredicateTable& local = own.predicates;
  assert(own.builtinCount == model.builtinCount);
  const int32_t total = count(local);
  indices.assign(static_cast<std::size_t>(total), 0);
  for (int32_t at = 0; at < own.builtinCount; ++at) indices[static_cast<std::size_t>(at)] = at;
  int32_t next = count(run);
  std::string complement;
  // The slots a few names on are fetched while this one is looked up.
  constexpr int32_t fetchedAhead = 8;
  for (int32_t at = own.builtinCount; at < total; ++at) {
    if (at + fetchedAhead < total) prefetchSlot(run, part.predicateKeys[static_cast<std::size_t>(at + fetchedAhead)]);
    const std::string& name = nameOf(local, at);
    const int32_t arity = arityOf(local, at);
    if (std::optional<int32_t> found = find(run, name, part.predicateKeys[static_cast<std::size_t>(at)])) {
      if (arityOf(run, *found) != arity) return false;
      indices[static_cast<std::size_t>(at)] = *found;
      continue;
    }
    complementOf(name, complement);
    std::optional<int32_t> other = find(run, complement);
    if (other && arityOf(run, *other) != arity) return false;
    indices[static_cast<std::size_t>(at)] = next++;
  }
  return true;
}

void enterPredicates(Model& model, const InputPart& part, const std::vector<int32_t>& indices) {
  const Model& own = part.model;
  const int32_t known = count(model.predicates);
  for (int32_t at = own.builtinCount; at < count(own.predicates); ++at) {
    if (indices[static_cast<std::size_t>(at)] < known) continue;
    [[maybe_unused]] InsertResult entered =
        insert(model.predicates, nameOf(own.predicates, at), part.predicateKeys[static_cast<std::size_t>(at)],
               arityOf(own.predicates, at), PredicateKind::Undetermined);
    assert(entered.ok && entered.index == indices[static_cast<std::size_t>(at)]);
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
  if (!predicateIndices(model, part, rules.predicates)) return false;
  enterPredicates(model, part, rules.predicates);
  rules.constants.resize(static_cast<std::size_t>(count(own.constants)));
  for (int32_t at = 0; at < count(own.constants); ++at) {
    rules.constants[static_cast<std::size_t>(at)] = intern(model.constants, nameOf(own.constants, at));
  }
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
  part.model.constants = ConstantTable{};
  part.model.predicates = PredicateTable{};
  part.predicateKeys = {};
  if (!own.inputIsPropositional) model.inputIsPropositional = false;
  merged.openProgramEnd = end;
  merged.line += part.lineEnds;
  merged.position = *part.reached;
  return true;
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
