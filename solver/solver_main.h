#pragma once
// The bundled evaluation programs: PROGRAM [options] FILE reads FILE in its
// dialect, solves it with clingo and prints each answer set as soon as
// clingo reports it.
#include "solver/solver_program.h"

int solverMain(int argc, char** argv, Dialect dialect);
