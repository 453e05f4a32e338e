#pragma once
// What the parts of the generated names' unit share between them: making a
// name (generated_names.cpp), writing one (generated_name_text.cpp) and
// reading one back (generated_name_lookup.cpp). The pieces of the names are
// spelled here once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/generated_names.h"
#include "model/generated_predicates.h"
#include "model/model.h"

namespace generated_names_detail {
// "<user's name>_P<level>", "rej_P<level>_R<rule>", "is_true", "ok",
// "ok_P<level>", ...; "_<counter>" when de-clashing gave one.
inline constexpr std::string_view levelMark = "_P";
inline constexpr std::string_view ruleMark = "_R";
inline constexpr std::string_view counterMark = "_";
inline constexpr std::string_view rejectionStem = "rej";
inline constexpr std::string_view factsStem = "fact";
inline constexpr std::string_view minimalityStem = "mrej";
inline constexpr std::string_view truthStem = "is_true";
inline constexpr std::string_view okStem = "ok";
inline constexpr std::string_view equalityStem = "eq";
// A session's: "<name>_V<step>", "rej_P<level>_R<rule>_L<link>",
// "rej_P<level>_R<rule>_T", "evo_query_<step>".
inline constexpr std::string_view viewMark = "_V";
inline constexpr std::string_view linkMark = "_L";
inline constexpr std::string_view touchedMark = "_T";
inline constexpr std::string_view queryStem = "evo_query_";

// The name what record stands for gets with the counter declash (-1 for
// none).
std::string recordName(const GeneratedPredicates& generated, const GeneratedPredicate& record, int32_t declash);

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
int32_t updateAt(const GeneratedNames& names, const Model& model, int32_t user, bool complement, unsigned level);
int32_t rejectionAt(const GeneratedNames& names, const Model& model, unsigned level, unsigned rule);
// The minimality rejection predicate of the rejection predicate of level
// and rule; -1 while none is made.
int32_t minimalityAt(const GeneratedNames& names, const Model& model, unsigned level, unsigned rule);
// predicate when its name is name (predicate may be -1: none).
std::optional<int32_t> ifNamed(const Model& model, int32_t predicate, std::string_view name);
// The generated predicate of that name that is no update predicate.
std::optional<int32_t> findOther(const GeneratedNames& names, const Model& model, std::string_view name);
// The record of a generated rejection predicate; none for any other.
std::optional<GeneratedPredicate> rejectionRecord(const Model& model, int32_t predicate);
}  // namespace generated_names_detail
