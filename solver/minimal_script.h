#pragma once
// The single-run minimality path: a Lua main for clingo that grounds the
// program once and lets clingo print only the minimal (strictly minimal)
// answer sets between marker lines; models found while minimising come
// between the other markers and are not answers.
#include <string>
#include <string_view>
#include <vector>

#include "solver/rejection_file.h"

inline constexpr std::string_view reportMarker = "evo-minimal: report";
inline constexpr std::string_view searchMarker = "evo-minimal: search";
// Last, when a solve was interrupted (time limit or signal).
inline constexpr std::string_view interruptedMarker = "evo-minimal: interrupted";

// predicates carry clingo's names; limit 0 means all answer sets. The text
// goes after the program: the script and the domain heuristic that makes
// the first model found under assumptions minimal on the rejection atoms.
std::string minimalityScript(const std::vector<RejectionPredicate>& predicates, bool strict, long long limit);

// The search itself, for a Lua main of its own: it defines
// evo_minimal.search(control, groups, onReport, guarded) (see the text).
std::string_view minimalSearchScript();
