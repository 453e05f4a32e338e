#pragma once
// The step sessions' Lua main for clingo: it reads steps from clingo's
// standard input, each clingo text ending in a line stepEndMarker, adds and
// grounds each as a new program part (nothing of an older step is ground
// again), solves, and writes each answer set's shown atoms after
// modelPrefix, then stepDoneMarker (or interruptedMarker, after which it
// ends). Only what the steps' "#show" statements name is shown. A step
// with a minimality runs the single-run minimality search
// (minimal_script.h) over the rejection atoms of every step so far, its
// blocking clauses guarded so that they end with the step.
#include <string>
#include <string_view>

inline constexpr std::string_view stepEndMarker = "%evo-step solve";
inline constexpr std::string_view stepReadyMarker = "evo-step: ready";
inline constexpr std::string_view stepModelPrefix = "evo-step: model ";
inline constexpr std::string_view stepDoneMarker = "evo-step: done";
inline constexpr std::string_view stepInterruptedMarker = "evo-step: interrupted";
// Lines before the solve line: a predicate of rejection atoms, "LEVEL NAME
// ARITY", and the step's minimality ("minimal" or "strict"), under which
// the answer sets written are those whose rejections are minimal over
// every step's rejection atoms.
inline constexpr std::string_view stepRejectionPrefix = "%evo-step rejection ";
inline constexpr std::string_view stepMinimalityPrefix = "%evo-step minimality ";

// The text of the script file clingo is given.
std::string stepScript();
