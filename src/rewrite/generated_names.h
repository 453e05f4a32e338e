#pragma once
// Names of the predicates the rewriting generates. Each is formed from its
// pieces, de-clashed against the user's predicates ("_0", "_1", ... appended)
// and recorded in one of two registries; a name already in its registry is
// always accepted, so asking twice gives the same name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/name_table.h"
#include "model/rule.h"

// Update predicates, their complements' update predicates and rejection
// predicates.
extern PredicateTable& updatePredicates;
// Minimality rejection, truth, ok, ok-level and equality predicates.
extern PredicateTable& minimalityPredicates;

void resetGeneratedNames();

std::string complementName(std::string_view name);

std::string updatePredicate(std::string_view name, unsigned level, int32_t arity);
std::string complementUpdatePredicate(std::string_view name, unsigned level, int32_t arity);
std::string rejectionPredicate(unsigned level, unsigned rule, int32_t arity);
// Lean mode: the facts of one head predicate and level that can be
// rejected, named after the first of them (rule).
std::string factsPredicate(unsigned level, unsigned rule, int32_t arity);
std::string minimalityRejectionPredicate(std::string_view rejection, int32_t arity);
std::string truthAtom();
std::string okAtom();
std::string okPredicate(unsigned level);
std::string equalityPredicate(unsigned a, unsigned b);

// Enters a generated name into the predicate table as an IDB predicate; a
// conflict fails the rewriting.
int32_t enterGeneratedPredicate(std::string_view name, int32_t arity);

// Names beginning with "@", "^", "_" or a double quote and "_" are never
// the user's, neither for propagation nor for brook's constraints.
bool hasReservedPrefix(std::string_view name);
bool isUserPredicate(std::string_view name);
bool hasUpdatePredicate(std::string_view name);
// What was known of a rejection predicate when it was made: the level of the
// update program of its rule (0 = oldest), the rule's number there, and the
// de-clashing counter its name got (none when it kept its base name).
struct RejectionFacts {
  unsigned level = 0;
  unsigned rule = 0;
  std::optional<unsigned long> declash;
};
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
