#include "model/name_table.h"

#include <algorithm>
#include <queue>

namespace {
bool nameBefore(const std::string* a, const std::string* b) { return *a < *b; }
}  // namespace

int32_t intern(ConstantTable& table, std::string_view name) {
  auto found = table.byName.find(name);
  if (found != table.byName.end()) return found->second;
  auto index = static_cast<int32_t>(table.names.size());
  auto inserted = table.byName.emplace(std::string(name), index).first;
  table.names.push_back(&inserted->first);
  return index;
}

const std::string& nameOf(const ConstantTable& table, int32_t index) { return *table.names[index]; }

int32_t count(const ConstantTable& table) { return static_cast<int32_t>(table.names.size()); }

std::vector<const std::string*> namesInOrder(const std::vector<const std::string*>& names) {
  std::vector<const std::string*> order = names;
  std::sort(order.begin(), order.end(), nameBefore);
  return order;
}

InsertResult insert(PredicateTable& table, std::string_view name, int32_t arity, PredicateKind kind) {
  auto found = table.byName.find(name);
  if (found == table.byName.end()) {
    auto index = static_cast<int32_t>(table.names.size());
    auto inserted = table.byName.emplace(std::string(name), index).first;
    table.names.push_back(&inserted->first);
    table.arities.push_back(arity);
    table.kinds.push_back(kind);
    if (table.addedDuringWalk) table.addedDuringWalk->push_back(index);
    return {index, true};
  }
  int32_t index = found->second;
  if (table.arities[index] != arity) return {index, false};
  if (kind != PredicateKind::Undetermined && kind != table.kinds[index]) {
    if (table.kinds[index] != PredicateKind::Undetermined) return {index, false};
    table.kinds[index] = kind;
  }
  return {index, true};
}

std::optional<int32_t> find(const PredicateTable& table, std::string_view name) {
  auto found = table.byName.find(name);
  if (found == table.byName.end()) return std::nullopt;
  return found->second;
}

bool contains(const PredicateTable& table, std::string_view name) { return table.byName.find(name) != table.byName.end(); }

const std::string& nameOf(const PredicateTable& table, int32_t index) { return *table.names[index]; }
int32_t arityOf(const PredicateTable& table, int32_t index) { return table.arities[index]; }
PredicateKind kindOf(const PredicateTable& table, int32_t index) { return table.kinds[index]; }
int32_t count(const PredicateTable& table) { return static_cast<int32_t>(table.names.size()); }

void walkInNameOrder(PredicateTable& table, const std::function<void(int32_t index)>& visit) {
  // The entries present at the start, sorted once, merged with the entries
  // added behind the current one, kept in a queue by name.
  std::vector<int32_t> snapshot(table.names.size());
  for (std::size_t i = 0; i < snapshot.size(); ++i) snapshot[i] = static_cast<int32_t>(i);
  std::sort(snapshot.begin(), snapshot.end(),
            [&table](int32_t a, int32_t b) { return *table.names[a] < *table.names[b]; });
  auto later = [&table](int32_t a, int32_t b) { return *table.names[a] > *table.names[b]; };
  std::priority_queue<int32_t, std::vector<int32_t>, decltype(later)> added(later);
  std::vector<int32_t> newEntries;
  table.addedDuringWalk = &newEntries;
  std::size_t next = 0;
  while (next < snapshot.size() || !added.empty()) {
    int32_t current;
    if (added.empty() || (next < snapshot.size() && *table.names[snapshot[next]] < *table.names[added.top()])) {
      current = snapshot[next++];
    } else {
      current = added.top();
      added.pop();
    }
    visit(current);
    for (int32_t entry : newEntries) {
      if (*table.names[current] < *table.names[entry]) added.push(entry);
    }
    newEntries.clear();
  }
  table.addedDuringWalk = nullptr;
}
