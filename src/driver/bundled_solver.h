#pragma once
// Whether -p= names one of the solvers that come with evo, which decide
// minimality in one run. Nothing is run to find out.
#include <string>
#include <string_view>

// True when the value is a plain word (no blanks or shell characters) that
// resolves, as the shell would resolve it, to the same file (device and
// inode) as evo-tarn or evo-brook beside evo's own executable, or, where evo
// has none beside it, as the one found on PATH under that name.
bool namesBundledSolver(std::string_view evaluatorPath);

// The bundled solver of the type as the user would name it: beside evo as
// evo was called (argv[0]), for messages that suggest it.
std::string bundledSolverBeside(std::string_view programName, bool brook);
