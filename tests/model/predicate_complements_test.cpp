#include "model/predicate_complements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/name_table.h"

namespace {
// Pairs near and far apart in the table (the look-ups are prepared some
// entries ahead), names without a complement, and a table that grows between
// two extensions.
TEST(PredicateComplements, PairsEveryEntryWithItsComplement) {
  PredicateTable table;
  std::vector<std::string> names;
  for (int i = 0; i < 120; ++i) {
    names.push_back("p" + std::to_string(i));
    if (i % 3 == 0) names.push_back("-p" + std::to_string(i / 2));  // behind its pair, or before it
    if (i % 7 == 0) names.push_back("-q" + std::to_string(i));       // no pair
  }
  PredicateComplements complements;
  const std::size_t half = names.size() / 2;
  for (std::size_t at = 0; at < names.size(); ++at) {
    ASSERT_TRUE(insert(table, names[at], 0, PredicateKind::Undetermined).ok);
    if (at + 1 == half || at + 1 == half + 1) extendComplements(complements, table);
  }
  extendComplements(complements, table);
  ASSERT_EQ(complements.of.size(), names.size());
  for (std::size_t at = 0; at < names.size(); ++at) {
    std::optional<int32_t> other = find(table, complementName(names[at]));
    EXPECT_EQ(complements.of[at], other ? *other : -1) << names[at];
  }
}

TEST(PredicateComplements, ComplementNameIntoABuffer) {
  std::string buffer = "left over";
  complementName("-p", buffer);
  EXPECT_EQ(buffer, "p");
  complementName("p", buffer);
  EXPECT_EQ(buffer, "-p");
  EXPECT_EQ(complementName("\"odd name\""), "-\"odd name\"");
}
}  // namespace
