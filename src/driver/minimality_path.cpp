/*
 * Turns -min, -strict, -integral and -candidates into one MinimalityPath, judging the evaluation
 * program by its path alone.
 */
#include "driver/minimality_path.h"

#include "driver/bundled_solver.h"

Outcome chooseMinimalityPath(const Options& options, MinimalityPath& path) {
  path = MinimalityPath::None;
  if (!options.minimal && !options.strict) return std::nullopt;
  const bool bundled = !options.evaluatorPath.empty() && namesBundledSolver(options.evaluatorPath);
  if (options.integral) {
    if (options.forceCandidates) return Failure{1, "-integral and -candidates exclude each other. Aborting."};
    // Without an evaluation program only the program file is written.
    if (!options.evaluatorPath.empty() && !bundled) {
      return Failure{1, "-integral needs evo-tarn or evo-brook as the evaluation program (-p=). Aborting."};
    }
    path = MinimalityPath::SingleRun;
    return std::nullopt;
  }
  // An empty evaluator path does not count as bundled: without an evaluation program, -min alone
  // gives Candidates, while -min with -integral gives SingleRun.
  path = bundled && !options.forceCandidates ? MinimalityPath::SingleRun : MinimalityPath::Candidates;
  return std::nullopt;
}
