#pragma once
// The step sessions' Lua main for clingo: it reads steps from clingo's
// standard input, each clingo text ending in a line stepEndMarker, adds and
// grounds each as a new program part (nothing of an older step is ground
// again), solves, and writes each answer set's shown atoms after
// modelPrefix, then stepDoneMarker (or interruptedMarker, after which it
// ends). Only what the steps' "#show" statements name is shown.
#include <string_view>

inline constexpr std::string_view stepEndMarker = "%evo-step solve";
inline constexpr std::string_view stepReadyMarker = "evo-step: ready";
inline constexpr std::string_view stepModelPrefix = "evo-step: model ";
inline constexpr std::string_view stepDoneMarker = "evo-step: done";
inline constexpr std::string_view stepInterruptedMarker = "evo-step: interrupted";

// The text of the script file clingo is given.
std::string_view stepScript();
