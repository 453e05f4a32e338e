/*
 * Checks the tables that give constants and predicates their dense indices, counted from 0 in
 * order of first entry. The constant tests intern names and look them up again, across growth,
 * reservations and names built to collide in the packed key. The predicate tests go through
 * insert, which reports whether arity and kind agree with the entry already there, and through
 * walkInNameOrder, whose callbacks may add entries while it runs. The last tests move up to a
 * Model, where enterPredicate turns a refused insert into messages on stderr and the result
 * noPredicate.
 */
#include "model/name_table.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/model.h"
#include "support/test_support.h"

namespace {
using Kind = PredicateKind;

TEST(ConstantTable, InternsInOrderOfFirstEntry) {
  ConstantTable table;
  EXPECT_EQ(intern(table, "b"), 0);
  EXPECT_EQ(intern(table, "a"), 1);
  EXPECT_EQ(intern(table, "b"), 0);
  EXPECT_EQ(intern(table, "\"a\""), 2);  // a quoted string is a constant of its own
  EXPECT_EQ(nameOf(table, 1), "a");
  EXPECT_EQ(count(table), 3);
}

// A key's tag holds the name's first eight bytes, byte i in bits 8i to
// 8i+7; the rest of the tag the next three bytes the same way and the
// length in the top byte, whatever the length.
TEST(NameKey, TagHoldsTheFirstBytesAndTheLength) {
  // The escapes give bytes 0x01, 0xff and 0x80, and the last one ends at m because m is no hex
  // digit. With m to z the text has 17 bytes, so the loop covers lengths below, at and beyond the
  // 11 bytes a key holds.
  const std::string text = "\x01\xff\x80mnopqrstuvwxyz";
  for (std::size_t length = 0; length <= text.size(); ++length) {
    uint64_t tag = 0;
    uint32_t rest = static_cast<uint32_t>(length) << 24;
    for (std::size_t at = 0; at < length && at < 11; ++at) {
      // Without the cast, 0xff and 0x80 would be sign-extended where char is signed and would set
      // the bits above their own. For length 2 the expected tag is 0xff01.
      const auto byte = static_cast<unsigned char>(text[at]);
      if (at < 8) tag |= static_cast<uint64_t>(byte) << (8 * at);
      else rest |= static_cast<uint32_t>(byte) << (8 * (at - 8));
    }
    const NameKey key = keyOf(std::string_view(text).substr(0, length));
    EXPECT_EQ(key.tag, tag) << length;
    EXPECT_EQ(key.tagRest, rest) << length;
  }
}

// Names that agree in their first bytes, their length or both are told
// apart by the rest; a slot's length byte saturates at 255.
TEST(ConstantTable, TellsApartNamesThatShareTheirFirstBytes) {
  ConstantTable table;
  // Neighbours differ in one respect each: the eighth byte (h and i), the length alone (k and kl),
  // or a byte past the eleventh at equal length (kl and km). "ab" with a zero byte added has the
  // same bytes as a zero-padded "ab", so only the length separates them; its explicit 3 keeps the
  // zero in the string. The names of 256 and 300 bytes share a saturated length.
  const std::vector<std::string> names = {"abcdefg",       "abcdefgh",      "abcdefgi",      "abcdefghijk", "abcdefghijl",
                                          "abcdefghijkl",  "abcdefghijkm",
                                          "abcdefghijklmnop", "abcdefghijklmnoq", std::string("ab\0", 3),
                                          "ab",            std::string(300, 'x'), std::string(299, 'x') + "y",
                                          std::string(256, 'x'), ""};
  // A name mistaken for an earlier one would get that one's index, and every new name after it
  // would then be off by one.
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(intern(table, names[i]), static_cast<int32_t>(i));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(find(table, names[i]), std::optional<int32_t>(static_cast<int32_t>(i))) << i;
    EXPECT_EQ(nameOf(table, static_cast<int32_t>(i)), names[i]);
  }
  // Agrees with two entered names in its first 15 bytes and in its length of 16, so only the last
  // byte rules it out.
  EXPECT_FALSE(find(table, "abcdefghijklmnor").has_value());
  EXPECT_FALSE(find(table, std::string(300, 'y')).has_value());
}

// Many names, so that the index grows several times and keeps every entry.
TEST(ConstantTable, KeepsEveryNameAcrossGrowth) {
  ConstantTable table;
  for (int i = 0; i < 20000; ++i) EXPECT_EQ(intern(table, "c" + std::to_string(i)), i);
  for (int i = 0; i < 20000; i += 7) EXPECT_EQ(find(table, "c" + std::to_string(i)), std::optional<int32_t>(i));
  EXPECT_EQ(count(table), 20000);
}

// Room made for more names, before or after some are in, keeps those in and
// takes the later ones; room for fewer than are in changes nothing.
TEST(ConstantTable, KeepsEveryNameAcrossReservations) {
  ConstantTable table;
  reserve(table, 100);
  for (int i = 0; i < 3000; ++i) {
    // By now 50 names are in, so room for 10 is less than the table already holds.
    if (i == 50) reserve(table, 10);
    if (i == 1000) reserve(table, 5000);
    EXPECT_EQ(intern(table, "c" + std::to_string(i)), i);
  }
  for (int i = 0; i < 3000; ++i) EXPECT_EQ(find(table, "c" + std::to_string(i)), std::optional<int32_t>(i));
  EXPECT_FALSE(find(table, "c3000").has_value());
}

TEST(NameOrder, IsByteWiseWithPrefixFirst) {
  ConstantTable table;
  // "\xe9" must come last: compared as a signed char it would be negative and sort before "-p".
  for (const char* name : {"b", "\xe9", "ab", "a", "B", "-p"}) intern(table, name);
  std::vector<std::string> order;
  for (std::string_view name : namesInOrder(table.names)) order.emplace_back(name);
  EXPECT_EQ(order, (std::vector<std::string>{"-p", "B", "a", "ab", "b", "\xe9"}));
}

// One insert and what must hold after it. The field recorded is the kind the table keeps, which
// after a refused step is still the earlier one.
struct InsertStep {
  const char* name;
  int32_t arity;
  Kind kind;
  bool ok;
  Kind recorded;
};

class InsertRules : public testing::TestWithParam<std::vector<InsertStep>> {};

TEST_P(InsertRules, KeepArityAndChangeKindAtMostOnce) {
  PredicateTable table;
  for (const auto& step : GetParam()) {
    InsertResult result = insert(table, step.name, step.arity, step.kind);
    EXPECT_EQ(result.ok, step.ok) << step.name;
    // A refused insert still returns the index of the existing entry, so its kind and arity can be
    // read here.
    EXPECT_EQ(kindOf(table, result.index), step.recorded) << step.name;
    EXPECT_EQ(arityOf(table, result.index), GetParam().front().arity);
  }
}

// The third sequence fixes an undetermined kind to IDB; a later Undetermined is accepted without
// undoing that, and EDB is refused. In the last two, 510 and 44 are what 254 and 300 become or
// come from modulo 256, so an arity cut to one byte would be accepted wrongly.
INSTANTIATE_TEST_SUITE_P(
    Sequences, InsertRules,
    testing::Values(
        std::vector<InsertStep>{{"p", 1, Kind::Undetermined, true, Kind::Undetermined},
                                {"p", 1, Kind::Undetermined, true, Kind::Undetermined}},
        std::vector<InsertStep>{{"p", 1, Kind::Undetermined, true, Kind::Undetermined},
                                {"p", 2, Kind::Undetermined, false, Kind::Undetermined}},
        std::vector<InsertStep>{{"p", 0, Kind::Undetermined, true, Kind::Undetermined},
                                {"p", 0, Kind::IDB, true, Kind::IDB},
                                {"p", 0, Kind::Undetermined, true, Kind::IDB},
                                {"p", 0, Kind::IDB, true, Kind::IDB},
                                {"p", 0, Kind::EDB, false, Kind::IDB}},
        std::vector<InsertStep>{{"==", 2, Kind::BuiltIn, true, Kind::BuiltIn},
                                {"==", 2, Kind::IDB, false, Kind::BuiltIn}},
        // Arities around the largest that a byte beside the table holds.
        std::vector<InsertStep>{{"p", 253, Kind::Undetermined, true, Kind::Undetermined},
                                {"p", 253, Kind::Undetermined, true, Kind::Undetermined},
                                {"p", 254, Kind::Undetermined, false, Kind::Undetermined}},
        std::vector<InsertStep>{{"p", 254, Kind::Undetermined, true, Kind::Undetermined},
                                {"p", 254, Kind::Undetermined, true, Kind::Undetermined},
                                {"p", 253, Kind::Undetermined, false, Kind::Undetermined},
                                {"p", 510, Kind::Undetermined, false, Kind::Undetermined}},
        std::vector<InsertStep>{{"p", 300, Kind::Undetermined, true, Kind::Undetermined},
                                {"p", 300, Kind::Undetermined, true, Kind::Undetermined},
                                {"p", 44, Kind::Undetermined, false, Kind::Undetermined}}));

TEST(PredicateTable, KeepsClassicalNegationApart) {
  PredicateTable table;
  EXPECT_EQ(insert(table, "p", 1, Kind::Undetermined).index, 0);
  EXPECT_EQ(insert(table, "-p", 2, Kind::Undetermined).index, 1);
  EXPECT_EQ(arityOf(table, 0), 1);
  EXPECT_EQ(arityOf(table, 1), 2);
  EXPECT_FALSE(find(table, "q").has_value());
  EXPECT_FALSE(contains(table, "q"));
}

TEST(PredicateTable, NameOrderWalkMeetsEntriesAddedBehindOnly) {
  PredicateTable table;
  for (const char* name : {"b", "d"}) insert(table, name, 0, Kind::Undetermined);
  std::vector<std::string> visited;
  walkInNameOrder(table, [&](int32_t index) {
    // Copied, so that the comparisons below do not depend on the table's storage while the inserts
    // add to it.
    const std::string name(nameOf(table, index));
    visited.push_back(name);
    if (name == "b") {
      insert(table, "a", 0, Kind::Undetermined);  // before the current entry: not met
      insert(table, "e", 0, Kind::Undetermined);  // behind it: met, after d
      insert(table, "c", 0, Kind::Undetermined);  // behind it: met, before d
    }
    if (name == "c") insert(table, "ca", 0, Kind::Undetermined);  // added by an added entry
    if (name == "e") insert(table, "bb", 0, Kind::Undetermined);  // behind b but before e: not met
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"b", "c", "ca", "d", "e"}));
  // Two entries at the start and five added: a and bb are in the table although the walk passed
  // their places.
  EXPECT_EQ(count(table), 7);
}

// The look-ahead sees every entry present at the start far enough ahead
// (those too near the start excepted), each stage before the next and all
// before the visit, and changes neither the order nor what is met.
TEST(PredicateTable, WalkLooksAheadInStages) {
  PredicateTable table;
  // Entered from p39 down to p0, so that index order differs from name order, in which p10 comes
  // before p2.
  for (int number = 39; number >= 0; --number) insert(table, "p" + std::to_string(number), 0, Kind::Undetermined);
  std::vector<std::string> plain, visited;
  walkInNameOrder(table, [&](int32_t index) { plain.emplace_back(nameOf(table, index)); });
  std::map<std::string, std::vector<unsigned>> stagesSeen;
  bool added = false;
  walkInNameOrder(
      table,
      [&](int32_t index) {
        visited.emplace_back(nameOf(table, index));
        // "q" sorts after every "p" name, so adding it during the first visit puts it at the end
        // of the walk.
        if (!added) insert(table, "q", 0, Kind::Undetermined);  // met last, never looked ahead at
        added = true;
      },
      nullptr,
      [&](int32_t index, unsigned stage) {
        const std::string name(nameOf(table, index));
        EXPECT_EQ(std::count(visited.begin(), visited.end(), name), 0) << name << " looked at after its visit";
        stagesSeen[name].push_back(stage);
      });
  // The plain walk ran before q was entered, so q is appended to its result by hand.
  plain.push_back("q");
  EXPECT_EQ(visited, plain);
  // From the seventeenth entry on, all three stages are required, once each and in order; the
  // entries before it may have missed some, and the first gets none.
  for (std::size_t at = 16; at < 40; ++at) {
    EXPECT_EQ(stagesSeen[visited[at]], (std::vector<unsigned>{0, 1, 2})) << visited[at];
  }
  EXPECT_EQ(stagesSeen.count(visited[0]), 0u);
  EXPECT_EQ(stagesSeen.count("q"), 0u);
}

TEST(Builtins, HoldTheFirstIndicesForTarnOnly) {
  Model model;
  registerBuiltins(model);
  EXPECT_EQ(model.builtinCount, 12);
  EXPECT_EQ(*find(model.predicates, "=="), 0);
  EXPECT_EQ(*find(model.predicates, "*"), 9);
  EXPECT_EQ(*find(model.predicates, "/"), 11);
  EXPECT_EQ(kindOf(model.predicates, 6), Kind::BuiltIn);
  // The built-ins take indices 0 to 11, so the first predicate entered after them gets 12.
  EXPECT_EQ(enterPredicate(model, "p", 0, Kind::Undetermined), 12);

  Model withoutBuiltins;
  EXPECT_EQ(withoutBuiltins.builtinCount, 0);
  EXPECT_EQ(enterPredicate(withoutBuiltins, "p", 0, Kind::Undetermined), 0);
}

struct ConflictCase {
  const char* name;
  int32_t firstArity;
  Kind firstKind;
  int32_t secondArity;
  Kind secondKind;
  const char* lines;
};

class EnterPredicateConflict : public testing::TestWithParam<ConflictCase> {};

TEST_P(EnterPredicateConflict, WritesItsLinesAndGivesNoPredicate) {
  const ConflictCase& row = GetParam();
  Model model;
  // Goes straight to the table, so that the captured text comes from the enterPredicate call
  // alone.
  insert(model.predicates, row.name, row.firstArity, row.firstKind);
  testing::internal::CaptureStderr();
  EXPECT_EQ(enterPredicate(model, row.name, row.secondArity, row.secondKind), noPredicate);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), row.lines);
}

// When both arity and kind disagree, both lines are written, arity first. A built-in entered as
// IDB writes nothing, yet still gives noPredicate.
INSTANTIATE_TEST_SUITE_P(
    Conflicts, EnterPredicateConflict,
    testing::Values(
        ConflictCase{"p", 1, Kind::Undetermined, 2, Kind::Undetermined,
                     "p, first used with arity 1, now seen with arity 2.\n"},
        ConflictCase{"-q", 3, Kind::IDB, 0, Kind::IDB, "-q, first used with arity 3, now seen with arity 0.\n"},
        ConflictCase{"e", 1, Kind::EDB, 1, Kind::IDB, "e, first used as EDB predicate, now seen as IDB predicate.\n"},
        ConflictCase{"e", 1, Kind::EDB, 2, Kind::IDB,
                     "e, first used with arity 1, now seen with arity 2.\n"
                     "e, first used as EDB predicate, now seen as IDB predicate.\n"},
        ConflictCase{"<", 2, Kind::BuiltIn, 2, Kind::IDB, ""}));
}  // namespace
