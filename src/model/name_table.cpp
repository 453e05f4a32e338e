#include "model/name_table.h"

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

InsertResult insert(PredicateTable& table, std::string_view name, int32_t arity, PredicateKind kind) {
  auto found = table.byName.find(name);
  if (found == table.byName.end()) {
    auto index = static_cast<int32_t>(table.names.size());
    auto inserted = table.byName.emplace(std::string(name), index).first;
    table.names.push_back(&inserted->first);
    table.arities.push_back(arity);
    table.kinds.push_back(kind);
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
