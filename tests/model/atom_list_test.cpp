/*
 * Checks AtomList through building, copying, moving, reassigning and clearing, and as the value of
 * an optional. One helper fills a list with atoms computed from their positions and another
 * recomputes them to compare, so a lost, swapped or altered atom shows as a mismatch at its place.
 */
#include "model/atom_list.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {
// An atom whose arguments tell it apart and leave the inline terms.
Atom numbered(int32_t number) {
  Atom atom{number, TermList{}};
  // The bound is inclusive, so an atom has one to five arguments: number 7 gives 7 % 5 = 2 and the
  // integers 7, 8, 9.
  for (int32_t i = 0; i <= number % 5; ++i) atom.arguments->push_back(Term{TermKind::Integer, number + i});
  return atom;
}

AtomList counting(int length) {
  AtomList list;
  for (int i = 0; i < length; ++i) list.push_back(numbered(i));
  return list;
}

bool same(const AtomList& list, int length) {
  // Comparing sizes first keeps the indexing below in range.
  if (list.size() != static_cast<std::size_t>(length)) return false;
  for (int i = 0; i < length; ++i) {
    if (list[i].predicate != i || !(*list[i].arguments == *numbered(i).arguments)) return false;
  }
  return true;
}

class AtomListLengths : public testing::TestWithParam<int> {};

// Lengths on both sides of the inline atom behave alike.
TEST_P(AtomListLengths, KeepOrderThroughCopiesAndMoves) {
  const int length = GetParam();
  AtomList list = counting(length);
  EXPECT_TRUE(same(list, length));

  AtomList copy = list;
  EXPECT_TRUE(same(copy, length));
  if (length > 0) {
    copy[0].predicate = 99;
    EXPECT_EQ(list[0].predicate, 0) << "a copy owns its atoms";
  }

  AtomList moved = std::move(list);
  EXPECT_TRUE(same(moved, length));
  EXPECT_TRUE(list.empty());  // NOLINT: a moved-from list is empty and usable
  list.push_back(numbered(0));
  EXPECT_TRUE(same(list, 1));

  // Starting from three atoms makes the assignment shrink the list for lengths 0 to 2 and grow it
  // for 9.
  AtomList assigned = counting(3);
  assigned = moved;
  EXPECT_TRUE(same(assigned, length));
  assigned = counting(length + 2);
  EXPECT_TRUE(same(assigned, length + 2));
  assigned.clear();
  EXPECT_TRUE(assigned.empty());
  assigned.emplace_back(numbered(0));
  EXPECT_TRUE(same(assigned, 1));
}

INSTANTIATE_TEST_SUITE_P(Lengths, AtomListLengths, testing::Values(0, 1, 2, 3, 9));

TEST(AtomList, ConvertsFromTheVectorItReplaces) {
  std::optional<AtomList> head;
  head = std::vector<Atom>{numbered(0), numbered(1)};
  EXPECT_TRUE(same(*head, 2));
  // emplace destroys the held list and builds an empty one, so the next atom is the first again.
  head.emplace();
  head->push_back(numbered(0));
  EXPECT_TRUE(same(*head, 1));
  EXPECT_EQ(&head->front(), &head->back());
}
}  // namespace
