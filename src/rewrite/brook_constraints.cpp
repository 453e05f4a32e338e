// For every predicate p (generated ones included):
//   :- p(X), -p(X).          written  :- p(X), NEG_p(X).
#include "rewrite/brook_constraints.h"

#include <algorithm>
#include <queue>
#include <string_view>
#include <vector>

#include "model/generated_names.h"
#include "model/model.h"
#include "rewrite/rewritten_program.h"

namespace {
void addConsistencyConstraint(RewrittenProgram& rewritten, const std::string& name, int32_t arity,
                              const RewriteSettings& settings);

bool isPredicateName(const RewrittenProgram& rewritten, std::string_view name) {
  return contains(rewritten.model.predicates, name) || findGenerated(rewritten.names, rewritten.model, name);
}

// Tells which predicates get no constraint of their own. "-p" is left out when p is a predicate
// too, since the visit of p already writes the constraint for the pair.
bool skipped(const RewrittenProgram& rewritten, int32_t index, std::string_view name) {
  if (hasReservedPrefix(name)) return true;
  // The index must be tested first: generated predicates have no entry in the predicate table that
  // kindOf reads.
  if (!isGeneratedIndex(index) && kindOf(rewritten.model.predicates, index) == PredicateKind::BuiltIn) return true;
  return name.starts_with("-") && isPredicateName(rewritten, name.substr(1));
}

struct Entry {
  std::string_view name;
  int32_t index;
};

// Every predicate, the generated ones with their names rendered, in name
// order; the table's entries that a visit adds are met later when they
// sort after the entry being visited.
template <typename Visit>
void walkAllInNameOrder(Model& model, Visit visit) {
  PredicateTable& predicates = model.predicates;
  // The generated names one after another in one text, each known by
  // where it ends, and viewed once the text is complete.
  std::string rendered;
  std::vector<std::size_t> ends;
  ends.reserve(generatedCount(model.generated));
  forEachGenerated(model.generated, [&](int32_t predicate) {
    appendGeneratedName(rendered, model.generated, predicate);
    ends.push_back(rendered.size());
  });
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(count(predicates)) + ends.size());
  for (int32_t index = 0; index < count(predicates); ++index) entries.push_back({nameOf(predicates, index), index});
  // The second visit meets the generated predicates in the same order.
  std::size_t at = 0, start = 0;
  forEachGenerated(model.generated, [&](int32_t predicate) {
    // With the names "ab" and "cde" the text is "abcde" and ends holds 2 and 5, so the second view
    // starts at 2 and has length 3.
    entries.push_back({std::string_view(rendered).substr(start, ends[at] - start), predicate});
    start = ends[at++];
  });
  // Swapping with an empty vector gives the memory back before the walk, which clear would not do.
  std::vector<std::size_t>().swap(ends);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  // A priority queue has its greatest element on top, so the reversed comparison puts the smallest
  // name there.
  auto later = [&predicates](int32_t a, int32_t b) { return nameOf(predicates, a) > nameOf(predicates, b); };
  std::priority_queue<int32_t, std::vector<int32_t>, decltype(later)> added(later);
  std::vector<int32_t> newEntries;
  predicates.addedDuringWalk = &newEntries;
  std::size_t next = 0;
  while (next < entries.size() || !added.empty()) {
    Entry current;
    // Merges two ordered sources, the sorted entries and the queue of names added since, by taking
    // the smaller name; on a tie the queue goes first.
    if (added.empty() || (next < entries.size() && entries[next].name < nameOf(predicates, added.top()))) {
      current = entries[next++];
    } else {
      current = {nameOf(predicates, added.top()), added.top()};
      added.pop();
    }
    visit(current);
    // A new name that sorts before the current one is dropped, as the walk has passed its place:
    // if visiting p enters "-p", that gets no visit.
    for (int32_t entry : newEntries) {
      if (current.name < nameOf(predicates, entry)) added.push(entry);
    }
    newEntries.clear();
  }
  // newEntries ends with this call, so the table must not keep its address.
  predicates.addedDuringWalk = nullptr;
}
}  // namespace

void addBrookConstraints(RewrittenProgram& rewritten, const RewriteSettings& settings) {
  startSpooling(rewritten.consistencyConstraints);
  walkAllInNameOrder(rewritten.model, [&rewritten, &settings](const Entry& entry) {
    // After a failure the walk still runs to its end, but the remaining visits add nothing.
    if (rewritten.names.failure || skipped(rewritten, entry.index, entry.name)) return;
    addConsistencyConstraint(rewritten, std::string(entry.name), predicateArity(rewritten.model.generated, entry.index),
                             settings);
  });
}

namespace {
void addConsistencyConstraint(RewrittenProgram& rewritten, const std::string& name, int32_t arity,
                              const RewriteSettings& settings) {
  // Both atoms take the same list, so the constraint compares equal arguments; for arity 0 there
  // is no list and the atoms stand bare.
  auto vars = variableList(arity);
  Constraint constraint;
  addLiteral(constraint.body,
             positive(makeAtom(enterGeneratedPredicate(rewritten.names, rewritten.model, name, arity), vars)));
  addLiteral(
      constraint.body,
      positive(makeAtom(enterGeneratedPredicate(rewritten.names, rewritten.model, complementName(name), arity), vars)));
  addConstraint(rewritten, rewritten.consistencyConstraints, settings, "constraint", constraint, toNoList);
}
}  // namespace
