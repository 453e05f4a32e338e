#pragma once
// Deciding candidates without a run where the answer sets already read
// settle it. A candidate is not minimal when an answer set read before it
// rejects a proper subset of its rejections (with -strict: the same
// rejections at every level above some level L and a proper subset at L).
// The test of a candidate depends only on its set of rejections, so each
// result is remembered by that set and reused.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A ground rejection atom, by the order in which the run first read it.
using RejectionId = uint32_t;

struct RejectionSetHash {
  std::size_t operator()(const std::vector<RejectionId>& set) const;
};

struct KnownVerdict {
  bool minimal = false;
  unsigned long candidate = 0;  // the first candidate with this set
};

struct SeenSet {
  std::vector<RejectionId> set;
  unsigned long candidate = 0;
};

struct CandidateSettling {
  bool strict = false;  // -strict: compared newest level first
  std::unordered_map<std::string, RejectionId> ids;
  std::vector<unsigned> levels;  // by RejectionId
  std::unordered_map<std::vector<RejectionId>, KnownVerdict, RejectionSetHash> known;
  // The sets read so far that no other read set lies below: enough to find,
  // for any set, whether some read set lies below it.
  std::vector<SeenSet> lowest;
};

enum class SettledBy { NotSettled, SameSet, SmallerSet };

struct Settlement {
  SettledBy by = SettledBy::NotSettled;
  bool minimal = false;
  unsigned long candidate = 0;
};

// The id of a rejection atom's text as read (name and arguments), of the
// rejection predicate `name`.
struct RewrittenProgram;

RejectionId rejectionId(CandidateSettling& settling, const RewrittenProgram& rewritten, const std::string& atom,
                        std::string_view name);
// Sorts and deduplicates the candidate's set in place, newest level first,
// and says whether what was read settles it.
Settlement settleFromEarlier(CandidateSettling& settling, std::vector<RejectionId>& set);
// Records the candidate's set and its verdict (settled or tested).
void recordVerdict(CandidateSettling& settling, const std::vector<RejectionId>& set, unsigned long candidate,
                   bool minimal);
