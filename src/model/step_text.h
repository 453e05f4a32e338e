#pragma once
// The text of one step of a session as the bundled solvers read it on their
// standard input (-steps): the step's rules in the solver's dialect, then a
// line externalSection and rules each read as "#external HEAD : BODY." (an
// atom a later step may define), then a line showSection and rules each
// read as "#show HEAD : BODY." (the atoms an answer set shows), then a line
// solveSection. The solver answers with the step's answer sets, one a line,
// and a line stepDone. A query asks for one witness instead: the solve
// line followed by " brave ATOM" or " cautious ATOM", ATOM an atom without
// arguments that the step's rules define; the answer is the first answer
// set that holds (lacks) it, or none.
#include <string_view>

// For minimal and strictly minimal answer sets, before the solve line: a
// line rejectionSection, then a line "LEVEL NAME ARITY" for each
// predicate of rejection atoms the step makes (LEVEL that of the rules
// they reject), and the line minimalityLine followed by " minimal" or
// " strict": the step's answer sets (and a query's witness) are then
// those whose rejections, over every step's, are minimal.
inline constexpr std::string_view rejectionSection = "%evo-step rejections";
inline constexpr std::string_view minimalityLine = "%evo-step minimality";
inline constexpr std::string_view externalSection = "%evo-step external";
inline constexpr std::string_view showSection = "%evo-step show";
inline constexpr std::string_view solveSection = "%evo-step solve";
inline constexpr std::string_view stepDone = "%evo-step done";
