#pragma once
// The side file that tells a bundled solver which predicates are rejection
// predicates, for deciding minimality in one run: one line per rejection
// predicate, "LEVEL ARITY NAME", with the level of the update program whose
// rule it rejects (0 = oldest) and the name as the program file writes it.
#include <string>

#include "base/failure.h"
#include "model/generated_predicates.h"
#include "model/rule_text.h"

// Writes the file as a new temporary file and names it in fileName; it is
// removed on every way out of the run. Fails when it cannot be written.
struct Model;

Outcome writeRejectionFile(Dialect dialect, const Model& model, std::string& fileName);
