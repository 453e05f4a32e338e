#pragma once
// The constant and predicate tables: names with dense indices given in order
// of first entry, looked up through a hash index, and put in byte-wise name
// order (unsigned bytes, a proper prefix first) when a walk or a listing
// asks for it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/huge_page_allocator.h"

// The names of a table, owned here, one after another in blocks that never
// move, so that the index -> name list can view them as the table grows: a
// name costs its bytes and its view, not a string object of its own. A
// table is moved, never copied.
struct NameStorage {
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
  };
  std::vector<Block> blocks;
};

// An open-addressing index from a name to its table index. A slot keeps the
// name's first bytes and its length beside the index, so a look-up compares
// only within the slot for names of up to eleven bytes (most names) and
// reads the name itself only for a longer one whose first bytes agree.
struct NameSlot {
  uint64_t tag = 0;      // the first eight bytes
  uint32_t tagRest = 0;  // the next three bytes and the length (at most 255)
  int32_t index = -1;    // -1: empty
};

struct NameIndex {
  std::vector<NameSlot, HugePageAllocator<NameSlot>> slots;  // a power of two in size, at most half full
  std::size_t used = 0;
};

// What a look-up computes from a name before it reads the index. Computed
// early, it lets the slot be fetched while other work goes on.
struct NameKey {
  uint64_t tag;      // as the slot has them
  uint32_t tagRest;
  uint32_t hash;     // where the look-up begins
};
NameKey keyOf(std::string_view name);

struct ConstantTable {
  NameStorage storage;
  NameIndex byName;
  std::vector<std::string_view> names;  // index -> name, in storage
};

int32_t intern(ConstantTable& table, std::string_view name);
// Makes room for names entries in all, so that entering up to that many
// neither grows the index nor moves the index -> name list.
void reserve(ConstantTable& table, std::size_t names);
// The same with the key of name computed beforehand.
int32_t intern(ConstantTable& table, std::string_view name, NameKey key);
std::optional<int32_t> find(const ConstantTable& table, std::string_view name);
std::string_view nameOf(const ConstantTable& table, int32_t index);
// Inline, as arityOf and count of the predicate table: the rewriting asks
// for them with every name it makes.
inline int32_t count(const ConstantTable& table) { return static_cast<int32_t>(table.names.size()); }
// Asks the processor to fetch the slot where a look-up of key begins.
void prefetchSlot(const ConstantTable& table, NameKey key);

enum class PredicateKind : int32_t { Undetermined = 0, EDB = 1, IDB = 2, BuiltIn = 3 };

struct PredicateTable {
  NameStorage storage;
  NameIndex byName;
  std::vector<std::string_view> names;
  // Beside each other, so checking an entry reads one place.
  struct Facts {
    int32_t arity;
    PredicateKind kind;
  };
  std::vector<Facts, HugePageAllocator<Facts>> facts;
  // Each entry's arity plus one when below 255, else 0: a byte per entry
  // stays in the processor's caches where the facts do not, so checking
  // the arity of a name met again seldom waits for memory.
  std::vector<uint8_t> arityHints;
  // While a name-order walk runs, the indices of the entries added to it.
  std::vector<int32_t>* addedDuringWalk = nullptr;
};

// Asks the processor to fetch the slot where a look-up of key begins.
void prefetchSlot(const PredicateTable& table, NameKey key);
// Once that slot is at hand: asks for the facts of the entry in it, which
// entering the name again most likely checks. Whether the slot is free:
// the name is then most likely new.
bool prefetchEntry(const PredicateTable& table, NameKey key);

struct InsertResult {
  int32_t index = 0;
  bool ok = false;
};

InsertResult insert(PredicateTable& table, std::string_view name, int32_t arity, PredicateKind kind);
// The same with the key of name computed beforehand.
InsertResult insert(PredicateTable& table, std::string_view name, NameKey key, int32_t arity, PredicateKind kind);
std::optional<int32_t> find(const PredicateTable& table, std::string_view name);
// The same with the key of name computed beforehand.
std::optional<int32_t> find(const PredicateTable& table, std::string_view name, NameKey key);
bool contains(const PredicateTable& table, std::string_view name);
std::string_view nameOf(const PredicateTable& table, int32_t index);
inline int32_t arityOf(const PredicateTable& table, int32_t index) {
  return table.facts[static_cast<std::size_t>(index)].arity;
}
PredicateKind kindOf(const PredicateTable& table, int32_t index);
inline int32_t count(const PredicateTable& table) { return static_cast<int32_t>(table.names.size()); }
// Forgets the entries from index first on, as if they had never been
// entered; the index is made anew, so it costs as much as the table.
void dropEntriesFrom(PredicateTable& table, int32_t first);

// The names of either table in ascending name order.
std::vector<std::string_view> namesInOrder(const std::vector<std::string_view>& names);

// Visits the entries in ascending name order over the live table: an entry
// that visit adds is met later in the same walk when its name sorts after
// the entry being visited, and never when it sorts before it. With include,
// only the entries it takes are sorted and met: a walk that has nothing to
// do for most entries need not order them all.
// With ahead, ahead(index, stage) is called for the entries present at the
// start some steps before they are visited, stage 0 farthest and
// aheadStages - 1 nearest, so that a walk over a large table can have
// what it reads fetched in time, each stage from what the one before
// fetched.
inline constexpr unsigned aheadStages = 3;
void walkInNameOrder(PredicateTable& table, const std::function<void(int32_t index)>& visit,
                     const std::function<bool(int32_t index)>& include = nullptr,
                     const std::function<void(int32_t index, unsigned stage)>& ahead = nullptr);
