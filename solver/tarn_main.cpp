#include "solver/solver_main.h"
// evo-tarn: the bundled evaluation program of type tarn.
int main(int argc, char** argv) { return solverMain(argc, argv, Dialect::Tarn); }
