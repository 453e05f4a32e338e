#include "model/name_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <queue>

namespace {
// Blocks grow from a small first one, so that a small table takes little,
// up to a size whose last, partly used block costs little beside the rest.
constexpr std::size_t firstBlockBytes = std::size_t{1} << 10;
constexpr std::size_t largestBlockBytes = std::size_t{1} << 20;

std::string_view keep(NameStorage& storage, std::string_view name) {
  std::vector<NameStorage::Block>& blocks = storage.blocks;
  if (blocks.empty() || blocks.back().capacity - blocks.back().size < name.size()) {
    const std::size_t grown =
        blocks.empty() ? firstBlockBytes : std::min(blocks.back().capacity * 2, largestBlockBytes);
    const std::size_t capacity = std::max(grown, name.size());
    blocks.push_back({std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
  }
  NameStorage::Block& block = blocks.back();
  char* at = block.bytes.get() + block.size;
  if (!name.empty()) std::memcpy(at, name.data(), name.size());
  block.size += name.size();
  return {at, name.size()};
}

// Gives back the bytes of first and of every name kept after it.
void truncate(NameStorage& storage, std::string_view first) {
  std::vector<NameStorage::Block>& blocks = storage.blocks;
  while (!blocks.empty()) {
    NameStorage::Block& block = blocks.back();
    const char* start = block.bytes.get();
    if (first.data() >= start && first.data() <= start + block.size) {
      block.size = static_cast<std::size_t>(first.data() - start);
      return;
    }
    blocks.pop_back();
  }
}

// The first eight bytes of name as a number that orders like the bytes
// (unsigned, a missing byte as 0): names with different keys are ordered by
// their keys alone.
uint64_t orderKey(std::string_view name) {
  uint64_t key = 0;
  for (std::size_t at = 0; at < 8; ++at) {
    key <<= 8;
    if (at < name.size()) key |= static_cast<unsigned char>(name[at]);
  }
  return key;
}

// The indices of the names that include takes, in ascending name order.
// Sorting keys held beside the indices keeps most comparisons away from the
// names themselves.
std::vector<int32_t> sortedByName(const std::vector<std::string_view>& names,
                                  const std::function<bool(int32_t index)>& include) {
  struct Keyed {
    uint64_t key;
    int32_t index;
  };
  std::vector<Keyed> keyed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto index = static_cast<int32_t>(i);
    if (!include || include(index)) keyed.push_back({orderKey(names[i]), index});
  }
  std::sort(keyed.begin(), keyed.end(), [&names](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    return names[a.index] < names[b.index];
  });
  std::vector<int32_t> order(keyed.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].index;
  return order;
}

constexpr std::size_t taggedBytes = 11;

uint64_t byteAt(const char* bytes, std::size_t at) {
  return static_cast<uint64_t>(static_cast<unsigned char>(bytes[at])) << (8 * at);
}

// Up to eight bytes as one number, byte i in bits 8i to 8i+7. Shorter runs
// are read as two overlapping loads: a byte read twice lands on the same
// bits, so the result is that of reading byte by byte, without the loop.
uint64_t loadWord(const char* bytes, std::size_t length) {
  if (length >= 4) {
    if (length == 8) {
      uint64_t word;
      std::memcpy(&word, bytes, 8);
      return word;
    }
    uint32_t low, high;
    std::memcpy(&low, bytes, 4);
    std::memcpy(&high, bytes + length - 4, 4);
    return static_cast<uint64_t>(low) | (static_cast<uint64_t>(high) << (8 * (length - 4)));
  }
  if (length == 0) return 0;
  return byteAt(bytes, 0) | byteAt(bytes, length / 2) | byteAt(bytes, length - 1);
}

}  // namespace

// What a slot keeps of a name: its first taggedBytes bytes and its length,
// which decide a short name alone; and where its look-up begins, a
// word-wise multiply-xorshift hash with a final mix, so similar names
// spread over the slots.
NameKey keyOf(std::string_view name) {
  constexpr uint64_t multiplier = 0xbf58476d1ce4e5b9ull;
  const std::size_t length = name.size();
  const uint64_t first = loadWord(name.data(), std::min<std::size_t>(length, 8));
  const uint64_t second = length > 8 ? loadWord(name.data() + 8, std::min<std::size_t>(length - 8, 8)) : 0;
  uint64_t hash = ((0x9e3779b97f4a7c15ull ^ length) ^ first) * multiplier;
  if (length > 8) hash = (hash ^ second) * multiplier;
  for (std::size_t at = 16; at < length; at += 8) {
    hash = (hash ^ loadWord(name.data() + at, std::min<std::size_t>(length - at, 8))) * multiplier;
  }
  hash ^= hash >> 31;
  hash *= 0x94d049bb133111ebull;
  hash ^= hash >> 29;
  const auto rest = static_cast<uint32_t>(second & 0xffffff) |
                    (static_cast<uint32_t>(std::min<std::size_t>(length, 255)) << 24);
  return {first, rest, static_cast<uint32_t>(hash)};
}

namespace {

// The slot of name: the one holding it, or the empty one where it belongs.
// A name of at most taggedBytes is decided by its slot alone.
std::size_t slotOf(const NameIndex& index, const std::vector<std::string_view>& names, std::string_view name,
                   NameKey key) {
  const std::size_t mask = index.slots.size() - 1;
  for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
    const NameSlot& slot = index.slots[at];
    if (slot.index < 0) return at;
    if (slot.tag == key.tag && slot.tagRest == key.tagRest &&
        (name.size() <= taggedBytes || names[static_cast<std::size_t>(slot.index)] == name)) {
      return at;
    }
  }
}

std::optional<int32_t> lookUp(const NameIndex& index, const std::vector<std::string_view>& names,
                              std::string_view name, NameKey key) {
  if (index.slots.empty()) return std::nullopt;
  int32_t found = index.slots[slotOf(index, names, name, key)].index;
  if (found < 0) return std::nullopt;
  return found;
}

// Into a free slot of an index that does not hold key's name.
void place(NameIndex& index, NameKey key, int32_t entry) {
  const std::size_t mask = index.slots.size() - 1;
  std::size_t at = key.hash & mask;
  while (index.slots[at].index >= 0) at = (at + 1) & mask;
  index.slots[at] = NameSlot{key.tag, key.tagRest, entry};
  ++index.used;
}

// The entries are placed anew from their names, in the order they were
// entered: the names are read one after the other.
void rebuild(NameIndex& index, const std::vector<std::string_view>& names, std::size_t slots) {
  index.slots.assign(slots, NameSlot{});
  index.used = 0;
  for (std::size_t entry = 0; entry < names.size(); ++entry) {
    place(index, keyOf(names[entry]), static_cast<int32_t>(entry));
  }
}

// The index of name, entered with the next index when it is new.
struct Entry {
  int32_t index;
  bool added;
};

// The slots an index needs for entries entries: the power of two that keeps
// it at most half full.
std::size_t slotsFor(std::size_t entries) { return std::max<std::size_t>(64, std::bit_ceil(entries * 2)); }

Entry enter(NameIndex& index, NameStorage& storage, std::vector<std::string_view>& names, std::string_view name,
            NameKey key) {
  if ((index.used + 1) * 2 > index.slots.size()) rebuild(index, names, index.slots.empty() ? 64 : index.slots.size() * 2);
  NameSlot& slot = index.slots[slotOf(index, names, name, key)];
  if (slot.index >= 0) return {slot.index, false};
  slot = NameSlot{key.tag, key.tagRest, static_cast<int32_t>(names.size())};
  ++index.used;
  names.push_back(keep(storage, name));
  return {slot.index, true};
}
}  // namespace

int32_t intern(ConstantTable& table, std::string_view name) { return intern(table, name, keyOf(name)); }

void reserve(ConstantTable& table, std::size_t names) {
  if (slotsFor(names) > table.byName.slots.size()) rebuild(table.byName, table.names, slotsFor(names));
  table.names.reserve(names);
}

int32_t intern(ConstantTable& table, std::string_view name, NameKey key) {
  return enter(table.byName, table.storage, table.names, name, key).index;
}

std::optional<int32_t> find(const ConstantTable& table, std::string_view name) {
  return lookUp(table.byName, table.names, name, keyOf(name));
}

std::string_view nameOf(const ConstantTable& table, int32_t index) { return table.names[index]; }

std::vector<std::string_view> namesInOrder(const std::vector<std::string_view>& names) {
  std::vector<std::string_view> order = names;
  std::sort(order.begin(), order.end());
  return order;
}

void prefetchSlot(const ConstantTable& table, NameKey key) {
  if (!table.byName.slots.empty()) __builtin_prefetch(&table.byName.slots[key.hash & (table.byName.slots.size() - 1)]);
}

void prefetchSlot(const PredicateTable& table, NameKey key) {
  if (!table.byName.slots.empty()) __builtin_prefetch(&table.byName.slots[key.hash & (table.byName.slots.size() - 1)]);
}

bool prefetchEntry(const PredicateTable& table, NameKey key) {
  const auto& slots = table.byName.slots;
  if (slots.empty()) return true;
  const NameSlot& slot = slots[key.hash & (slots.size() - 1)];
  if (slot.index >= 0 && slot.tag == key.tag) {
    __builtin_prefetch(&table.arityHints[static_cast<std::size_t>(slot.index)]);
  }
  return slot.index < 0;
}

InsertResult insert(PredicateTable& table, std::string_view name, int32_t arity, PredicateKind kind) {
  return insert(table, name, keyOf(name), arity, kind);
}

InsertResult insert(PredicateTable& table, std::string_view name, NameKey key, int32_t arity, PredicateKind kind) {
  Entry entry = enter(table.byName, table.storage, table.names, name, key);
  int32_t index = entry.index;
  if (entry.added) {
    table.facts.push_back({arity, kind});
    table.arityHints.push_back(arity >= 0 && arity < 254 ? static_cast<uint8_t>(arity + 1) : uint8_t{0});
    if (table.addedDuringWalk) table.addedDuringWalk->push_back(index);
    return {index, true};
  }
  if (kind == PredicateKind::Undetermined && table.arityHints[static_cast<std::size_t>(index)] == arity + 1) {
    return {index, true};
  }
  PredicateTable::Facts& facts = table.facts[static_cast<std::size_t>(index)];
  if (facts.arity != arity) return {index, false};
  if (kind != PredicateKind::Undetermined && kind != facts.kind) {
    if (facts.kind != PredicateKind::Undetermined) return {index, false};
    facts.kind = kind;
  }
  return {index, true};
}

std::optional<int32_t> find(const PredicateTable& table, std::string_view name) {
  return lookUp(table.byName, table.names, name, keyOf(name));
}

std::optional<int32_t> find(const PredicateTable& table, std::string_view name, NameKey key) {
  return lookUp(table.byName, table.names, name, key);
}

bool contains(const PredicateTable& table, std::string_view name) { return find(table, name).has_value(); }

std::string_view nameOf(const PredicateTable& table, int32_t index) { return table.names[index]; }
PredicateKind kindOf(const PredicateTable& table, int32_t index) {
  return table.facts[static_cast<std::size_t>(index)].kind;
}

void dropEntriesFrom(PredicateTable& table, int32_t first) {
  const auto kept = static_cast<std::size_t>(first);
  if (kept < table.names.size()) truncate(table.storage, table.names[kept]);
  table.names.resize(kept);
  table.facts.resize(kept);
  table.arityHints.resize(kept);
  rebuild(table.byName, table.names, table.byName.slots.size());
}

void walkInNameOrder(PredicateTable& table, const std::function<void(int32_t index)>& visit,
                     const std::function<bool(int32_t index)>& include,
                     const std::function<void(int32_t index, unsigned stage)>& ahead) {
  // Steps before its visit at which an entry reaches each stage. Measured
  // when the look-ahead came: the 1 GB input's walk 2.6 s instead of 3.1.
  constexpr std::size_t stageDistance[aheadStages] = {16, 8, 4};
  // The entries present at the start, sorted once, merged with the entries
  // added behind the current one, kept in a queue by name.
  std::vector<int32_t> snapshot = sortedByName(table.names, include);
  auto later = [&table](int32_t a, int32_t b) { return table.names[a] > table.names[b]; };
  std::priority_queue<int32_t, std::vector<int32_t>, decltype(later)> added(later);
  std::vector<int32_t> newEntries;
  table.addedDuringWalk = &newEntries;
  std::size_t next = 0;
  while (next < snapshot.size() || !added.empty()) {
    int32_t current;
    if (added.empty() || (next < snapshot.size() && table.names[snapshot[next]] < table.names[added.top()])) {
      if (ahead) {
        for (unsigned stage = 0; stage < aheadStages; ++stage) {
          if (next + stageDistance[stage] < snapshot.size()) ahead(snapshot[next + stageDistance[stage]], stage);
        }
      }
      current = snapshot[next++];
    } else {
      current = added.top();
      added.pop();
    }
    visit(current);
    for (int32_t entry : newEntries) {
      if ((!include || include(entry)) && table.names[current] < table.names[entry]) added.push(entry);
    }
    newEntries.clear();
  }
  table.addedDuringWalk = nullptr;
}
