/*
 * Turns the minimality options and the chosen evaluation program into one path, ending the run
 * with status 1 where -integral cannot be met.
 */
#include "driver/minimality_path.h"

#include "base/output.h"
#include "base/termination.h"
#include "driver/bundled_solver.h"
#include "driver/options.h"

MinimalityPath chooseMinimalityPath() {
  if (!options.minimal && !options.strict) return MinimalityPath::None;
  // An empty evaluator path counts as not bundled, so -min without an evaluation program and
  // without -integral gives Candidates.
  const bool bundled = !options.evaluatorPath.empty() && namesBundledSolver(options.evaluatorPath);
  if (options.integral) {
    if (options.forceCandidates) {
      writeErrLine("-integral and -candidates exclude each other. Aborting.");
      terminateRun(1);
    }
    // Without an evaluation program only the program file is written.
    if (!options.evaluatorPath.empty() && !bundled) {
      writeErrLine("-integral needs evo-tarn or evo-brook as the evaluation program (-p=). Aborting.");
      terminateRun(1);
    }
    return MinimalityPath::SingleRun;
  }
  return bundled && !options.forceCandidates ? MinimalityPath::SingleRun : MinimalityPath::Candidates;
}
