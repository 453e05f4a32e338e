/*
 * Checks that TermList behaves as a value: order and contents survive copying, moving and
 * assigning at several lengths, and lists built from a vector or from braces compare equal.
 */
#include "model/term_list.h"

#include <utility>

#include <gtest/gtest.h>

namespace {
Term integer(int32_t value) { return Term{TermKind::Integer, value}; }

// Holds 0 to length - 1, so expected contents can be rebuilt from the length after the source has
// changed.
TermList counting(int length) {
  TermList list;
  for (int i = 0; i < length; ++i) list.push_back(integer(i));
  return list;
}

class TermListLengths : public testing::TestWithParam<int> {};

// Lengths on both sides of the inline capacity behave alike.
TEST_P(TermListLengths, KeepOrderThroughCopiesAndMoves) {
  const int length = GetParam();
  TermList list = counting(length);
  ASSERT_EQ(list.size(), static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) EXPECT_EQ(list[i], integer(i));

  TermList copy = list;
  EXPECT_EQ(copy, list);
  if (length > 0) {
    copy[0] = integer(99);
    EXPECT_EQ(list[0], integer(0)) << "a copy owns its terms";
  }

  TermList moved = std::move(list);
  EXPECT_EQ(moved, counting(length));
  EXPECT_TRUE(list.empty());  // NOLINT: a moved-from list is empty and usable
  list.push_back(integer(7));
  EXPECT_EQ(list.size(), 1u);

  // Starting from five terms makes the assignment shrink the list for lengths 0 to 4 and grow it
  // for 7 and 20.
  TermList assigned = counting(5);
  assigned = moved;
  EXPECT_EQ(assigned, counting(length));
  assigned = counting(length + 4);
  EXPECT_EQ(assigned.size(), static_cast<std::size_t>(length + 4));
}

INSTANTIATE_TEST_SUITE_P(Lengths, TermListLengths, testing::Values(0, 1, 3, 4, 7, 20));

TEST(TermList, ConvertsFromTheListsItReplaces) {
  TermList fromVector = std::vector<Term>{integer(1), integer(2)};
  TermList fromBraces{integer(1), integer(2)};
  EXPECT_EQ(fromVector, fromBraces);
  // counting(2) holds 0 and 1, so equal length alone must not make lists equal.
  EXPECT_FALSE(fromVector == counting(2));
  std::size_t visited = 0;
  for (const Term& term : fromBraces) visited += term.kind == TermKind::Integer;
  EXPECT_EQ(visited, 2u);
}
}  // namespace
