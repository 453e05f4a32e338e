#pragma once
// The constant and predicate tables: names with dense indices given in order
// of first entry, looked up by name through a byte-wise ordered map.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Ordered by byte-wise comparison (unsigned bytes, a proper prefix first).
// Its iterators survive insertions, so a name-order walk over a live table
// meets an entry added behind the current one and skips one added before it.
using NameMap = std::map<std::string, int32_t, std::less<>>;

struct ConstantTable {
  NameMap byName;
  std::vector<const std::string*> names;  // index -> name (owned by byName)
};

int32_t intern(ConstantTable& table, std::string_view name);
const std::string& nameOf(const ConstantTable& table, int32_t index);
int32_t count(const ConstantTable& table);

enum class PredicateKind : int32_t { Undetermined = 0, EDB = 1, IDB = 2, BuiltIn = 3 };

struct PredicateTable {
  NameMap byName;
  std::vector<const std::string*> names;
  std::vector<int32_t> arities;
  std::vector<PredicateKind> kinds;
};

struct InsertResult {
  int32_t index = 0;
  bool ok = false;
};

InsertResult insert(PredicateTable& table, std::string_view name, int32_t arity, PredicateKind kind);
std::optional<int32_t> find(const PredicateTable& table, std::string_view name);
bool contains(const PredicateTable& table, std::string_view name);
const std::string& nameOf(const PredicateTable& table, int32_t index);
int32_t arityOf(const PredicateTable& table, int32_t index);
PredicateKind kindOf(const PredicateTable& table, int32_t index);
int32_t count(const PredicateTable& table);
