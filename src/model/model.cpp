/*
 * Turns the names met in the input into indices: predicates and constants through the model's
 * tables, variables through a VariableTable that clearVariables empties between statements. A
 * conflict between uses of a predicate is written out and comes back as noPredicate, which must
 * not be used as an index. registerBuiltins has to run before any other predicate is entered,
 * because the first builtinCount indices are taken for the built-ins.
 */
#include "model/model.h"

#include "base/output.h"

std::string arityConflictLine(std::string_view name, int32_t first, int32_t now) {
  return std::string(name) + ", first used with arity " + std::to_string(first) + ", now seen with arity " +
         std::to_string(now) + ".";
}

int32_t enterPredicate(Model& model, std::string_view name, int32_t arity, PredicateKind kind) {
  return enterPredicate(model, name, keyOf(name), arity, kind);
}

// insert changes nothing on a conflict, so the table still holds the arity and kind of the earlier
// use. Both lines can be written for one conflict.
int32_t reportPredicateConflict(const Model& model, std::string_view name, int32_t index, int32_t arity) {
  const PredicateTable& predicates = model.predicates;
  std::string text(name);
  if (arityOf(predicates, index) != arity) {
    writeErrLine(arityConflictLine(name, arityOf(predicates, index), arity));
  }
  if (kindOf(predicates, index) == PredicateKind::EDB) {
    writeErrLine(text + ", first used as EDB predicate, now seen as IDB predicate.");
  }
  return noPredicate;
}

void registerBuiltins(Model& model) {
  for (const auto& builtin : builtinPredicates) {
    insert(model.predicates, builtin.name, builtin.arity, PredicateKind::BuiltIn);
  }
  model.builtinCount = builtinTotal;
}

void noteFirstUse(Model& model, int32_t predicate, FirstUse use) {
  const auto at = static_cast<std::size_t>(predicate);
  if (at >= model.firstUses.size()) model.firstUses.resize(at + 1);
  model.firstUses[at] = use;
}

FirstUse firstUseOf(const Model& model, int32_t predicate) {
  const auto at = static_cast<std::size_t>(predicate);
  return at < model.firstUses.size() ? model.firstUses[at] : FirstUse{};
}

std::vector<std::string_view> listedPredicateNames(const Model& model) {
  std::vector<std::string_view> names;
  names.reserve(model.predicates.names.size());
  for (std::size_t at = 0; at < model.predicates.names.size(); ++at) {
    const bool builtin = at < static_cast<std::size_t>(model.builtinCount);
    // The test for a built-in comes first, so that a user's index never reaches builtinPredicates
    // or the shift.
    if (builtin && builtinPredicates[at].listedWhenUsed && (model.builtinsUsed & (1u << at)) == 0) continue;
    names.push_back(model.predicates.names[at]);
  }
  return names;
}

namespace {
template <typename List>
void releaseList(List& list) {
  // clear() would keep the capacity; the swapped-out buffer is freed with this local list.
  List empty;
  list.swap(empty);
}
}  // namespace

void releaseProgram(Model& model) {
  // The table is emptied in place, so the pointer to it in generated.texts still holds.
  model.constants = ConstantTable{};
  releaseList(model.updateSequence.programs);
  releaseList(model.rewrittenConstraints);
  releaseList(model.firstUses);
}

void startUpdateProgram(Model& model) {
  // Every program is named by the constant "evo", which the listings of
  // constants show; the name is the same for all, so no program keeps it.
  intern(model.constants, "evo");
  UpdateSequence& sequence = model.updateSequence;
  sequence.programs.emplace_back();
  // An index stays right when programs grows and moves its elements.
  sequence.currentProgram = sequence.programs.size() - 1;
}

namespace {
// A few variables are looked up by a scan; from this many on, by the index.
constexpr std::size_t scannedVariables = 8;

uint32_t variableHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  // The cast keeps a byte above 127 from being sign-extended into the upper bits.
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

std::string_view nameOf(const VariableTable& variables, const VariableTable::Entry& entry) {
  // Entries hold offsets because names may move as it grows, so the view lasts just until the next
  // name is added.
  return std::string_view(variables.names).substr(entry.start, entry.length);
}

void indexEntry(VariableTable& variables, int32_t entry) {
  const std::size_t mask = variables.slots.size() - 1;
  std::size_t at = variables.entries[static_cast<std::size_t>(entry)].hash & mask;
  while (variables.slots[at] >= 0) at = (at + 1) & mask;
  variables.slots[at] = entry;
}

// Rebuilds the index at four times the entries, so it stays at most a
// quarter full until the next rebuild doubles it.
void rebuildIndex(VariableTable& variables) {
  // 8 entries get 64 slots; with 33, 64 is less than twice the entries and the rebuild gives 256.
  // The size stays a power of two for the mask in indexEntry.
  std::size_t size = 64;
  while (size < variables.entries.size() * 4) size *= 2;
  variables.slots.assign(size, -1);
  for (std::size_t entry = 0; entry < variables.entries.size(); ++entry) {
    indexEntry(variables, static_cast<int32_t>(entry));
  }
}

int32_t variableNumber(VariableTable& variables, std::string_view name) {
  const uint32_t hash = variableHash(name);
  if (variables.entries.size() < scannedVariables) {
    for (const auto& entry : variables.entries) {
      if (entry.hash == hash && nameOf(variables, entry) == name) return entry.number;
    }
  } else {
    if (variables.slots.size() < variables.entries.size() * 2) rebuildIndex(variables);
    const std::size_t mask = variables.slots.size() - 1;
    for (std::size_t at = hash & mask; variables.slots[at] >= 0; at = (at + 1) & mask) {
      const auto& entry = variables.entries[static_cast<std::size_t>(variables.slots[at])];
      if (entry.hash == hash && nameOf(variables, entry) == name) return entry.number;
    }
  }
  auto start = static_cast<uint32_t>(variables.names.size());
  variables.names += name;
  variables.entries.push_back({start, static_cast<uint32_t>(name.size()), hash, variables.next});
  // Without this, a later look-up would miss the name and number it again. With no index yet, the
  // rebuild picks the entry up.
  if (!variables.slots.empty()) indexEntry(variables, static_cast<int32_t>(variables.entries.size() - 1));
  return variables.next++;
}
}  // namespace

namespace {
bool isVariableName(std::string_view name) { return !name.empty() && name[0] >= 'A' && name[0] <= 'Z'; }
}  // namespace

Term makeTerm(Model& model, VariableTable& variables, std::string_view name) {
  if (isVariableName(name)) return Term{TermKind::Variable, variableNumber(variables, name)};
  return Term{TermKind::Constant, intern(model.constants, name)};
}

// Takes a number but no entry: for X, an anonymous variable and Y, the numbers are 0, 1 and 2,
// while Y is the second entry.
Term freshVariable(VariableTable& variables) { return Term{TermKind::Variable, variables.next++}; }

std::string_view variableName(const VariableTable& variables, int32_t number) {
  for (const auto& entry : variables.entries) {
    if (entry.number == number) return nameOf(variables, entry);
  }
  return {};
}

void clearVariables(VariableTable& variables) {
  variables.names.clear();
  variables.entries.clear();
  // Left-over slots would point to entries that are gone.
  variables.slots.clear();
  variables.next = 0;
}
