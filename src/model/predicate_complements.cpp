/*
 * Keeps, for each table entry, the index of the entry with the complementary name. The work goes
 * on where the last call stopped: the size of complements.of tells how many entries have been
 * handled.
 */
#include "model/predicate_complements.h"

#include "model/name_table.h"

std::string complementName(std::string_view name) {
  std::string complement;
  complementName(name, complement);
  return complement;
}

void complementName(std::string_view name, std::string& complement) {
  // Cleared before name is read, so name must not view complement's own characters.
  complement.clear();
  if (name.starts_with("-")) {
    complement += name.substr(1);
  } else {
    complement += '-';
    complement += name;
  }
}

void extendComplements(PredicateComplements& complements, const PredicateTable& predicates) {
  const auto first = static_cast<int32_t>(complements.of.size());
  const int32_t end = count(predicates);
  if (first >= end) return;
  complements.of.resize(static_cast<std::size_t>(end), -1);
  // The complements' slots are fetched some entries ahead: in a large table
  // each look-up would otherwise wait for memory.
  constexpr int32_t ahead = 16;
  std::string names[ahead];
  NameKey keys[ahead];
  auto prepare = [&](int32_t at) {
    std::string& name = names[at % ahead];
    complementName(nameOf(predicates, at), name);
    keys[at % ahead] = keyOf(name);
    prefetchSlot(predicates, keys[at % ahead]);
  };
  for (int32_t at = first; at < end && at < first + ahead; ++at) prepare(at);
  for (int32_t at = first; at < end; ++at) {
    std::optional<int32_t> other = find(predicates, names[at % ahead], keys[at % ahead]);
    // Entry at + ahead shares the buffers of entry at (20 and 4 both use slot 4), so they are
    // refilled only after the look-up that reads them.
    if (at + ahead < end) prepare(at + ahead);
    // The later entry of a pair links both.
    if (other && *other < at) {
      complements.of[static_cast<std::size_t>(at)] = *other;
      complements.of[static_cast<std::size_t>(*other)] = at;
    }
  }
}
