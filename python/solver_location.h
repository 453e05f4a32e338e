#pragma once
// The bundled solver that the module runs unless told otherwise: beside the
// installed programs (the module's folder and EVO_PYTHON_TO_BIN), or beside
// the module in the build tree, whose programs sit one folder up.
#include <optional>
#include <string>

// The solver's path; none when neither place has it.
std::optional<std::string> bundledSolverPath(bool brook);
