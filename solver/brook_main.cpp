#include "solver/solver_main.h"
// evo-brook: the bundled evaluation program of type brook.
int main(int argc, char** argv) { return solverMain(argc, argv, Dialect::Brook); }
