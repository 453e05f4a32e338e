#pragma once
// Which predicates of a table are each other's complement ("p" and "-p"):
// the rewriting and the lean analysis both pair them, and a table's entries
// never change, so each entry is looked at once, as the table grows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/huge_page_allocator.h"

struct PredicateTable;

// The name of the complement: "-" added or taken away.
std::string complementName(std::string_view name);
// The same into complement, whose capacity a reader reuses name after name.
void complementName(std::string_view name, std::string& complement);

struct PredicateComplements {
  // By entry: the entry whose name is its complement's, -1 for none.
  std::vector<int32_t, HugePageAllocator<int32_t>> of;
};

// Pairs the entries the table got since the last call.
void extendComplements(PredicateComplements& complements, const PredicateTable& predicates);
