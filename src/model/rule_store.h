#pragma once
// The rules of one update program, kept compactly: each rule appended in
// order as a few variable-length numbers (an input rule of about 30 bytes of
// text takes about 15, against about 170 as a Rule with its own blocks), and
// read back in order into a Rule that the reader reuses, or from any rule on
// through a sparse index of where rules start.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/rule.h"

// Gives a block's bytes back: a block mapped on its own (mapped bytes long)
// goes back to the system at once.
struct BlockRelease {
  std::size_t mapped = 0;
  void operator()(uint8_t* bytes) const;
};

// Bytes of encoded rules; size of them are in use.
struct RuleBlock {
  std::unique_ptr<uint8_t[], BlockRelease> bytes;
  uint32_t size = 0;
  uint32_t capacity = 0;
};

struct RuleStore {
  // Where a rule starts, and the position of the rule before it: a rule
  // keeps its file and line as a change from that one.
  struct Mark {
    uint32_t block = 0;
    uint32_t offset = 0;
    uint32_t file = 0;
    uint32_t line = 0;
  };
  // A rule never spans two blocks, and a block is never moved, so appending
  // neither copies the rules stored so far nor holds them twice.
  struct Blocks {
    std::vector<RuleBlock> blocks;
    std::vector<Mark> marks;  // of every markInterval-th rule
  };
  // None while the rules fit in place: a sequence of a million one-rule
  // programs then holds no allocation of its own for each.
  std::unique_ptr<Blocks> spilled;
  std::size_t count = 0;
  // The position of the last rule appended.
  uint32_t lastFile = 0;
  uint32_t lastLine = 0;
  // The first rules of a store that began empty, while they fit (block 0,
  // marked at its start with the position 0, 0); a store is 32 bytes.
  static constexpr std::size_t inPlaceCapacity = 7;
  uint8_t inPlaceSize = 0;
  uint8_t inPlace[inPlaceCapacity] = {};
};

// Empties store and gives its memory back: its blocks mapped on their own
// that lie next to each other in one call each run, since each call stops
// every thread of the process for a moment.
void releaseRules(RuleStore& store);

// Every rule can be stored, as long as its body's firstNegative is at most
// the number of its literals.
void appendRule(RuleStore& store, const Rule& rule);
std::size_t ruleCount(const RuleStore& store);

// What the next rule appended to a store is encoded against.
struct RuleStoreEnd {
  std::size_t count = 0;
  uint32_t lastFile = 0;
  uint32_t lastLine = 0;
};
RuleStoreEnd endOf(const RuleStore& store);
// An empty store that goes on where a store ending at end ends: rules can be
// appended to it on another thread while that store still grows, and
// appendStore then puts them behind it. It is read only through that store.
RuleStore storeContinuing(const RuleStoreEnd& end);
// Moves the rules of continuation, made by storeContinuing(endOf(store)),
// to the end of store, as if each had been appended there.
void appendStore(RuleStore& store, RuleStore&& continuation);

// New numbers for the predicates and constants of rules, and a shift of
// their lines (modulo 2^32).
struct RuleRenumbering {
  const std::vector<int32_t>* predicates = nullptr;  // by old number
  const std::vector<int32_t>* constants = nullptr;
  uint32_t lineShift = 0;
};
// Appends every rule of from, a store of its own (no continuation), to
// store as reading, renumbering and appending each would, without
// decoding them.
void appendRenumbered(RuleStore& store, const RuleStore& from, const RuleRenumbering& renumbering);

// A place in a store, from which rules are read in order.
struct RuleReader {
  const RuleStore* store = nullptr;
  std::size_t next = 0;  // the number of the rule readRule decodes next
  RuleStore::Mark at;
  // The literals' list of the last body read into a rule that then got a
  // fact, for the next rule with a body: facts between rules cost no
  // allocations.
  Body spare;
};

// A reader whose first rule is the one numbered first.
RuleReader readRulesFrom(const RuleStore& store, std::size_t first = 0);
// Decodes the next rule into rule, reusing the lists it holds; false once
// every rule has been read.
bool readRule(RuleReader& reader, Rule& rule);
// The rule numbered number (from 0), which must be stored.
Rule ruleAt(const RuleStore& store, std::size_t number);
