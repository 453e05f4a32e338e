#pragma once
// What the units of the generated names share between them: making a name
// (generated_names.cpp) and reading one (generated_name_lookup.cpp).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/generated_predicates.h"
#include "model/model.h"
#include "rewrite/generated_names.h"

namespace generated_names_detail {
NameFamily familyOfKind(GeneratedKind kind);
// Rejection predicates de-clash as update predicates do.
bool sameFamily(NameFamily a, NameFamily b);
// -1 past the end.
int32_t entryAt(const std::vector<int32_t>& list, std::size_t at);
int32_t entryAt(const std::vector<std::vector<int32_t>>& lists, std::size_t at, std::size_t second);
std::size_t updateKey(int32_t predicate, bool complement);
// The update predicate of the user's predicate (with complement, of its
// complement) at level, and the rejection predicate of level and rule; -1
// while none is made.
int32_t updateAt(const RewrittenProgram& rewritten, int32_t user, bool complement, unsigned level);
int32_t rejectionAt(const RewrittenProgram& rewritten, unsigned level, unsigned rule);
// The minimality rejection predicate of the rejection predicate of level
// and rule; -1 while none is made.
int32_t minimalityAt(const RewrittenProgram& rewritten, unsigned level, unsigned rule);
// predicate when its name is name (predicate may be -1: none).
std::optional<int32_t> ifNamed(const RewrittenProgram& rewritten, int32_t predicate, std::string_view name);
// The generated predicate of that name that is no update predicate.
std::optional<int32_t> findOther(const RewrittenProgram& rewritten, std::string_view name);
// The record of a generated rejection predicate; none for any other.
std::optional<GeneratedPredicate> rejectionRecord(const RewrittenProgram& rewritten, int32_t predicate);
}  // namespace generated_names_detail
