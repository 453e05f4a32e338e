#pragma once
// Giving back the memory of the program model (rules and constants) once the
// program file is written and nothing reads them again: the evaluation
// program then runs beside this process, and a large input's model would
// add to what the run holds.
#include "rewrite/rewritten_program.h"

// The model is rewritten's.
void releaseProgramModel(RewrittenProgram& rewritten);
