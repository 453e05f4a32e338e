#pragma once
// Names of the predicates the rewriting generates. Each is formed from its
// pieces, de-clashed against the predicate table ("_0", "_1", ... appended),
// entered there as an IDB predicate and marked with its family; a name
// already made in its family is always accepted, so asking twice gives the
// same predicate. What a generated predicate is (its family, a rejection's
// level and rule) is kept by predicate index, so nothing reads it back out
// of a name or keeps a second table of every generated name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/name_table.h"
#include "model/rule.h"

// Update is the family of update predicates and rejection predicates (one
// de-clashing family); Minimality that of the minimality rejection, truth,
// ok, ok-level and equality predicates.
enum class NameFamily : uint8_t { User = 0, Update = 1, Rejection = 2, Minimality = 3 };

// What was known of a rejection predicate when it was made: the level of the
// update program of its rule (0 = oldest), the rule's number there, and the
// de-clashing counter its name got (none when it kept its base name).
struct RejectionFacts {
  unsigned level = 0;
  unsigned rule = 0;
  std::optional<unsigned long> declash;
};

struct GeneratedNames {
  std::vector<NameFamily> families;  // by predicate index; User past the end
  std::vector<int32_t> rejectionOf;  // by predicate index: into rejections, -1 for none
  std::vector<RejectionFacts> rejections;
  // The names that have an update predicate: what a made name holds before
  // its last "_P" (a rejection's is "rej").
  ConstantTable updateBases;
  std::size_t updateCount = 0;
  std::size_t minimalityCount = 0;
  // The update predicate of (predicate, polarity, level), once made: the
  // rewriting asks for the same ones for every rule, and one array read
  // replaces forming and de-clashing the name again.
  unsigned cachedLevels = 0;
  std::vector<int32_t> updateCache;  // ((predicate * 2 + complement) * cachedLevels + level), -1 unknown
  std::vector<uint8_t> baseNoted;    // by predicate * 2 + complement
};

// The run's generated names; allocated once and never destroyed, like the
// model's tables.
extern GeneratedNames& generatedNames;

void resetGeneratedNames();
// Sizes the update-predicate cache for levels 0 .. levels - 1.
void prepareUpdateCache(unsigned levels);

std::string complementName(std::string_view name);

// Each gives the predicate index of the generated name, entered in the
// predicate table; a conflict fails the rewriting.
int32_t updatePredicateOf(int32_t predicate, bool complement, unsigned level, int32_t arity);
int32_t rejectionPredicateOf(unsigned level, unsigned rule, int32_t arity);
// The minimality rejection predicate of a made rejection predicate; any
// other predicate is its own.
int32_t minimalityRejectionOf(int32_t rejection, int32_t arity);
int32_t truthPredicate();
int32_t okPredicateOf();
int32_t okLevelPredicate(unsigned level);
int32_t equalityPredicateOf(unsigned a, unsigned b);

// The same by name, for names that need not be in the predicate table.
std::string updatePredicate(std::string_view name, unsigned level, int32_t arity);
std::string complementUpdatePredicate(std::string_view name, unsigned level, int32_t arity);
std::string rejectionPredicate(unsigned level, unsigned rule, int32_t arity);
std::string minimalityRejectionPredicate(std::string_view rejection, int32_t arity);
std::string truthAtom();
std::string okAtom();
std::string okPredicate(unsigned level);
std::string equalityPredicate(unsigned a, unsigned b);

// Enters a name into the predicate table as an IDB predicate; a conflict
// fails the rewriting.
int32_t enterGeneratedPredicate(std::string_view name, int32_t arity);

NameFamily familyOf(int32_t predicate);
// The generated names of a family (Update includes the rejections), in
// order of entry.
std::vector<const std::string*> generatedNamesOf(NameFamily family);

// Names beginning with "@", "^", "_" or a double quote and "_" are never
// the user's, neither for propagation nor for brook's constraints.
bool hasReservedPrefix(std::string_view name);
bool isUserPredicate(std::string_view name);
bool hasUpdatePredicate(std::string_view name);
// Only the names that rejectionPredicate made have facts: a user's name, or
// the update predicate of a user's name, that looks like one has none.
std::optional<RejectionFacts> madeRejection(std::string_view name);
bool isRejectionPredicate(std::string_view name);
// 1 + the level of a made rejection predicate, 0 for any other name.
unsigned rejectionLevel(std::string_view name);
bool isGeneratedName(std::string_view name);

// X0, ..., X(k-1), or no list for k = 0.
std::optional<TermList> variableList(int32_t count);
std::optional<TermList> ruleVariables(const Rule& rule);
