#pragma once
// The one unit that names the predicates the rewriting generates
// (model/generated_predicates.h keeps what each is made of): it makes a
// name, writes it and reads it back. A new one's name is formed from its
// pieces and de-clashed ("_0", "_1", ... appended) against the user's
// predicates and the other family's generated ones, once, when it is made;
// a name already made in its family is always accepted, so asking twice
// gives the same predicate. Whether a name is generated, and what it is, is
// read from the name's pieces and the records, never from a table of every
// generated name. Each step takes the names' records and the model whose
// tables they are named with.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "model/generated_predicates.h"
#include "model/name_table.h"
#include "model/predicate_complements.h"
#include "model/rule.h"
#include "model/text_writer.h"

// Update and Rejection form one de-clashing family; Minimality is that of
// the minimality rejection, truth, ok, ok-level and equality predicates.
enum class NameFamily : uint8_t { User = 0, Update = 1, Rejection = 2, Minimality = 3 };

// What was known of a rejection predicate when it was made: the level of the
// update program of its rule (0 = oldest), the rule's number there, and the
// de-clashing counter its name got (none when it kept its base name).
struct RejectionFacts {
  unsigned level = 0;
  unsigned rule = 0;
  std::optional<unsigned long> declash;
};

// The generated predicates made so far, by what they are made of. The
// update and rejection predicates of the laid-out sequence are found at
// their computed indices (model/generated_predicates.h); only those asked
// for outside the layout, or given another's predicate, are kept here.
struct GeneratedNames {
  // By computed index - firstUpdateIndex: the update predicate there is
  // that of its complement pair (p's and that of the complement of -p are
  // one), at the pair's computed index.
  std::vector<bool> aliasedUpdates;
  // The others, by (user predicate * 2 + (1 for its complement)) << 32 | level.
  std::unordered_map<uint64_t, int32_t> otherUpdates;
  std::vector<uint8_t> updateMade;  // by user predicate * 2 + complement
  // By level and rule.
  std::map<std::pair<unsigned, unsigned>, int32_t> otherRejections;
  std::map<std::pair<unsigned, unsigned>, int32_t> otherMinimalityRejections;
  std::vector<std::vector<int32_t>> facts;  // lean mode: by level, by first rule
  int32_t truth = -1;
  int32_t ok = -1;
  std::vector<int32_t> okLevels;
  std::map<std::pair<unsigned, unsigned>, int32_t> equalities;
  std::size_t rejectionCount = 0;
  // The predicate table's names that could be a generated name or the
  // complement of one: a new name is checked against these few instead of
  // the whole table. Entries are looked at once, as they come.
  ConstantTable lookalikes;
  int32_t entriesLookedAt = 0;
  // The update predicates of p and of the complement of -p are one.
  PredicateComplements complements;
  // The first failure of making a name, in the rewriting or in a
  // candidate's rules: the rewriting stops at it and the run must end.
  Outcome failure;
};

struct Model;

// Writes the failure's message now, so it comes before anything the
// rewriting still writes, and keeps the first failure in names.
void failNaming(GeneratedNames& names, Failure failure);

// Lays out the model's update sequence before any of its update and
// rejection predicates is made: they then get indices computed from what
// they are made of and keep no record.
void layOutGeneratedNames(Model& model);

// Each gives the generated predicate; a conflict fails the rewriting.
// predicate is a user's predicate; complement asks for that of its
// complement.
int32_t updatePredicateOf(GeneratedNames& names, Model& model, int32_t predicate, bool complement, unsigned level,
                          int32_t arity);
int32_t rejectionPredicateOf(GeneratedNames& names, Model& model, unsigned level, unsigned rule, int32_t arity);
// Lean mode: the facts of one head predicate and level that can be
// rejected, named after the first of them (rule).
int32_t factsPredicateOf(GeneratedNames& names, Model& model, unsigned level, unsigned rule, int32_t arity);
// The minimality rejection predicate of a made rejection predicate; any
// other predicate is its own.
int32_t minimalityRejectionOf(GeneratedNames& names, Model& model, int32_t rejection, int32_t arity);
int32_t truthPredicate(GeneratedNames& names, Model& model);
int32_t okPredicateOf(GeneratedNames& names, Model& model);
int32_t okLevelPredicate(GeneratedNames& names, Model& model, unsigned level);
int32_t equalityPredicateOf(GeneratedNames& names, Model& model, unsigned a, unsigned b);

// Whether a name made from now on could get a counter: only while the
// predicate table has a name that looks like a generated one. Without one,
// making a name changes nothing that writing an update or rejection
// predicate's name reads.
bool mayDeclash(GeneratedNames& names, Model& model);

// Asks the processor for what rewriting rule at level reads first: the
// update predicates of its head and the texts of its atoms' names. Asked a
// few rules ahead, those reads find their data in the cache.
void prefetchRewriting(const Model& model, const Rule& rule, unsigned level);
// The same for the propagation rules of the table's entry, in the stages of
// a name-order walk's look-ahead: the entry's places in the tables, then its
// name and its complement's places, then their names' slots.
void prefetchPropagation(const GeneratedNames& names, const Model& model, int32_t entry, unsigned stage);

// The same by name; a base name that is no predicate yet is entered as the
// user's.
std::string updatePredicate(GeneratedNames& names, Model& model, std::string_view name, unsigned level, int32_t arity);
std::string complementUpdatePredicate(GeneratedNames& names, Model& model, std::string_view name, unsigned level,
                                      int32_t arity);
std::string rejectionPredicate(GeneratedNames& names, Model& model, unsigned level, unsigned rule, int32_t arity);
std::string minimalityRejectionPredicate(GeneratedNames& names, Model& model, std::string_view rejection,
                                         int32_t arity);
std::string truthAtom(GeneratedNames& names, Model& model);
std::string okAtom(GeneratedNames& names, Model& model);
std::string okPredicate(GeneratedNames& names, Model& model, unsigned level);
std::string equalityPredicate(GeneratedNames& names, Model& model, unsigned a, unsigned b);

// The names of a session's steps, which rewrite/session_names.h makes unique
// within its session: a user's name (a quoted one extended inside its
// quotes) with "_P<level>" (what it holds at a level), "_V<step>" (what a
// step's bodies read) or a counter "_<n>"; "fact_P<level>_R<rule>",
// "rej_P<level>_R<rule>_L<link>" (a link of a rejection),
// "rej_P<level>_R<rule>_T" (a facts group's instances rejected) and
// "evo_query_<step>".
std::string sessionLevelName(std::string_view name, unsigned level);
std::string sessionViewName(std::string_view name, unsigned step);
std::string sessionCounteredName(std::string_view name, unsigned long counter);
std::string sessionFactsName(unsigned level, unsigned rule);
std::string sessionLinkName(unsigned level, unsigned rule, unsigned link);
std::string sessionTouchedName(unsigned level, unsigned rule);
std::string sessionQueryName(unsigned step);

// The generated predicate of that name, if one was made.
std::optional<int32_t> findGenerated(const GeneratedNames& names, const Model& model, std::string_view name);
// The predicate of a name, generated or else entered in the predicate table
// as an IDB predicate; noPredicate (after the conflict's line) when the
// arity or kind conflicts.
int32_t enterNamedPredicate(GeneratedNames& names, Model& model, std::string_view name, int32_t arity);
// The same; a conflict fails the rewriting.
int32_t enterGeneratedPredicate(GeneratedNames& names, Model& model, std::string_view name, int32_t arity);

NameFamily familyOf(const Model& model, int32_t predicate);
// The names of a family's generated predicates (Update includes the
// rejections), in order of making.
std::vector<std::string> generatedNamesOf(const Model& model, NameFamily family);

// Names beginning with "@", "^", "_" or a double quote and "_" are never
// the user's, neither for propagation nor for brook's constraints.
bool hasReservedPrefix(std::string_view name);
bool isUserPredicate(const GeneratedNames& names, const Model& model, std::string_view name);
bool hasUpdatePredicate(const GeneratedNames& names, const Model& model, std::string_view name);
// The same asked of the table's entry of that name and of its complement's
// entry (-1 for none) rather than of their names.
bool hasUpdatePredicateAt(const GeneratedNames& names, std::string_view name, int32_t entry, int32_t complement);
// The entry of the table whose name is the complement of the entry's, -1
// for none.
int32_t complementEntry(GeneratedNames& names, Model& model, int32_t entry);
// Only the names that rejectionPredicate made have facts: a user's name, or
// the update predicate of a user's name, that looks like one has none.
std::optional<RejectionFacts> madeRejection(const GeneratedNames& names, const Model& model, std::string_view name);
bool isRejectionPredicate(const GeneratedNames& names, const Model& model, std::string_view name);
// 1 + the level of a made rejection predicate, 0 for any other name.
unsigned rejectionLevel(const GeneratedNames& names, const Model& model, std::string_view name);
bool isGeneratedName(const GeneratedNames& names, const Model& model, std::string_view name);

// The name, appended as the program file has it; negative is how the
// dialect writes the sign of classical negation ("-" or "NEG_").
void appendGeneratedName(std::string& out, const GeneratedPredicates& generated, int32_t predicate,
                         std::string_view negative = "-");
// The name of predicate, the update predicate of the user's predicate (or
// with complement, of its complement) at level, and of predicate, the
// rejection predicate of level and rule: the same text, mostly without
// reading the record.
void appendUpdateName(std::string& out, const GeneratedPredicates& generated, int32_t predicate, int32_t user,
                      bool complement, unsigned level, std::string_view negative = "-");
void appendRejectionName(std::string& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                         unsigned rule);
// The same through a writer.
void appendGeneratedName(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate,
                         std::string_view negative = "-");
void appendUpdateName(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate, int32_t user,
                      bool complement, unsigned level, std::string_view negative = "-");
void appendRejectionName(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                         unsigned rule);
// Whether name is the generated predicate's, compared without rendering it.
bool hasGeneratedName(const GeneratedPredicates& generated, int32_t predicate, std::string_view name);
// Of any predicate, generated or in the predicate table.
void appendPredicateName(std::string& out, const GeneratedPredicates& generated, int32_t predicate);
std::string predicateName(const GeneratedPredicates& generated, int32_t predicate);
