/*
 * Copies names from the predicate and constant tables into the stores, resuming at the first index
 * not yet copied, so entry i stays table index i and a repeated call adds nothing.
 */
#include "model/name_texts.h"

#include "model/name_table.h"

bool isQuotedName(std::string_view name) {
  if (name.starts_with("-")) name.remove_prefix(1);
  // The size test keeps a lone quote from counting as both ends, and front() from being read on an
  // empty name.
  return name.size() >= 2 && name.front() == '"' && name.back() == '"';
}

void extendPredicateTexts(NameTexts& texts) {
  const PredicateTable& predicates = *texts.predicateTable;
  for (auto at = static_cast<int32_t>(texts.predicates.size()); at < count(predicates); ++at) {
    std::string_view name = nameOf(predicates, at);
    PredicateText text;
    text.negative = name.starts_with("-");
    if (text.negative) name.remove_prefix(1);
    text.quoted = isQuotedName(name);
    text.size = static_cast<uint32_t>(name.size());
    // unsignedText repeats this test to choose where to read, so both must agree: 14 bytes stay
    // inline, 15 go to predicateBytes.
    if (text.size <= PredicateText::inlineSize) {
      name.copy(text.inlineText, name.size());
    } else {
      text.offset = texts.predicateBytes.size();
      texts.predicateBytes += name;
    }
    texts.predicates.push_back(text);
  }
}

void extendConstantTexts(NameTexts& texts) {
  const ConstantTable& constants = *texts.constantTable;
  for (auto at = static_cast<int32_t>(texts.constants.size()); at < count(constants); ++at) {
    std::string_view name = nameOf(constants, at);
    // The offset is taken before the bytes are appended: "a" then "bc" get 0 and 1.
    texts.constants.push_back(ConstantText{texts.constantBytes.size(), static_cast<uint32_t>(name.size())});
    texts.constantBytes += name;
  }
}
