#pragma once
// The texts of the tables' names kept side by side, by index, for writing:
// an atom then copies bytes from one compact store instead of reading the
// table's entry for each name. A table's entries never change, so the store
// only grows, filled up to the table's size when an index past its end is
// asked for.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/huge_page_allocator.h"

// A predicate's name without its sign of classical negation ("-"), and
// whether it had one; quoted when that text is a quoted name, which takes
// the suffixes of its generated names inside the quotes. A short text is
// kept in the entry itself, so writing the name reads one place.
struct PredicateText {
  static constexpr uint32_t inlineSize = 14;
  uint32_t size = 0;
  bool negative = false;
  bool quoted = false;
  char inlineText[inlineSize] = {};
  uint64_t offset = 0;  // in predicateBytes, for a longer text
};
static_assert(sizeof(PredicateText) == 32, "two entries share a cache line");

struct ConstantText {
  uint64_t offset = 0;
  uint32_t size = 0;
};

struct PredicateTable;
struct ConstantTable;

// A quoted name ("odd name", -"odd name") takes the suffixes of its
// generated names inside the quotes: "odd name"_P1 would be no name at all
// for the solver.
bool isQuotedName(std::string_view name);

// The tables mirrored are the model's, which sets them when it is made.
struct NameTexts {
  const PredicateTable* predicateTable = nullptr;
  const ConstantTable* constantTable = nullptr;
  std::string predicateBytes;
  std::vector<PredicateText, HugePageAllocator<PredicateText>> predicates;
  std::string constantBytes;
  std::vector<ConstantText> constants;
};

// Up to the table's size.
void extendPredicateTexts(NameTexts& texts);
void extendConstantTexts(NameTexts& texts);

inline const PredicateText& predicateText(NameTexts& texts, int32_t predicate) {
  if (static_cast<std::size_t>(predicate) >= texts.predicates.size()) [[unlikely]] {
    extendPredicateTexts(texts);
  }
  return texts.predicates[static_cast<std::size_t>(predicate)];
}

// The unsigned text of a predicate's name; valid until the next call that
// may extend the store.
inline std::string_view unsignedText(const NameTexts& texts, const PredicateText& text) {
  if (text.size <= PredicateText::inlineSize) return std::string_view(text.inlineText, text.size);
  return std::string_view(texts.predicateBytes.data() + text.offset, text.size);
}

inline std::string_view constantText(NameTexts& texts, int32_t constant) {
  if (static_cast<std::size_t>(constant) >= texts.constants.size()) [[unlikely]] extendConstantTexts(texts);
  const ConstantText& text = texts.constants[static_cast<std::size_t>(constant)];
  return std::string_view(texts.constantBytes.data() + text.offset, text.size);
}
