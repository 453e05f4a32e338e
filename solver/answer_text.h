#pragma once
// Turning a model line of clingo's output back into the caller's terms:
// "{", the atoms joined by ", ", "}".
#include <string>
#include <string_view>

#include "solver/clingo_text.h"

std::string answerSetText(std::string_view modelLine, const SymbolMap& symbols);
