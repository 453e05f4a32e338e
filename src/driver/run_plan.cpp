/*
 * Turns the options into one plan in three stages: what a report needs, then the checks that can
 * refuse the run, then the settings of each layer. The order matters, because a refusal returns
 * early and the caller must still find the report kind in the plan. The last stage also reads back
 * values already put in the plan, such as the dialect, the goal and the lean choice, so its lines
 * cannot be moved freely.
 */
#include "driver/run_plan.h"

#include "base/work_crew.h"
#include "driver/bundled_solver.h"
#include "driver/goal_syntax.h"

namespace {
// -FB= and -FC=: refused before anything is read.
Outcome checkQuery(const Options& options) {
  if (options.brave && options.cautious) return Failure{1, "Cannot reason cautiously and brave concurrently."};
  // Without a query, neither the goal nor the evaluator is checked, so a run that only writes the
  // program passes here.
  if (!options.brave && !options.cautious) return std::nullopt;
  if (!isValidGoal(options.goal)) return Failure{1, "Invalid goal: " + options.goal + "."};
  // A verdict without reading answer sets would be made up.
  if (options.evaluatorPath.empty()) {
    return Failure{1, "Brave and cautious reasoning need an evaluation program; name it with -p=."};
  }
  if (options.evaluatorType == EvaluatorType::Unknown) {
    return Failure{1, "Brave and cautious reasoning need the evaluation program type tarn or brook."};
  }
  return std::nullopt;
}

// An empty evaluator path still allows lean, and so does -json or -explain alone; only the two
// together rule it out.
bool leanByDefault(const Options& options) {
  if (options.modeNamed || options.keepProgramFile || options.debug) return false;
  if (options.evaluatorType == EvaluatorType::Unknown || (options.json && options.explain)) return false;
  // Another solver may read the program as it is documented.
  return options.evaluatorPath.empty() || namesBundledSolver(options.evaluatorPath);
}
}  // namespace

Outcome makeRunPlan(const Options& options, RunPlan& plan) {
  // Clears a plan that was used before: the goal and the kept file are set only under a condition
  // below and would otherwise survive.
  plan = RunPlan{};
  plan.programName = options.programName;
  plan.inputFiles = options.inputFiles;
  plan.readStdin = options.readStdin;
  plan.session = options.session;
  plan.verbose = options.verbose;
  plan.debug = options.debug;
  plan.silent = options.silent;
  plan.waitForReturn = options.waitForReturn;
  plan.report = options.json ? ReportKind::Json : ReportKind::Text;
  if (Outcome failure = checkQuery(options)) return failure;
  // Held in a local until the choice succeeds, so that a refused plan keeps the path None.
  MinimalityPath minimality = MinimalityPath::None;
  if (Outcome failure = chooseMinimalityPath(options, minimality)) return failure;

  plan.minimality = minimality;
  plan.strict = options.strict;
  plan.integral = options.integral;
  plan.query = options.brave ? QueryKind::Brave : options.cautious ? QueryKind::Cautious : QueryKind::None;
  // Matched against the answer sets as the reader prints them.
  if (plan.query != QueryKind::None) plan.goal = goalAsPrinted(options.goal);
  plan.explain = options.explain;
  plan.clingoExitCodes = options.clingoExitCodes;
  plan.evaluatorType = options.evaluatorType;
  plan.dialect = dialectOf(options.evaluatorType);
  plan.evaluatorPath = options.evaluatorPath;
  plan.evaluatorOptions = options.evaluatorOptions;
  if (options.keepProgramFile) plan.keptProgramFile = options.programFile;

  plan.input.builtinsAllowed = options.evaluatorType == EvaluatorType::Tarn;
  plan.input.constantOverrides = options.constants;

  RewriteSettings& rewrite = plan.rewrite;
  plan.leanByDefault = leanByDefault(options);
  rewrite.mode = plan.leanByDefault ? RewriteMode::Lean : options.rewriteMode;
  rewrite.minimal = options.minimal;
  rewrite.strict = options.strict;
  rewrite.explain = options.explain;
  rewrite.brookConstraints = dialectText(plan.dialect).negationIsAtom;
  rewrite.trace = options.debug;
  rewrite.dialect = plan.dialect;
  rewrite.renderThreads = defaultCrewSize();

  EvaluationSettings& evaluation = plan.evaluation;
  evaluation.type = options.evaluatorType;
  evaluation.verbose = options.verbose;
  evaluation.debug = options.debug;
  evaluation.keepProgramFile = options.keepProgramFile;
  evaluation.brave = options.brave;
  evaluation.cautious = options.cautious;
  // The goal in its printed form, not as the user typed it; it is empty without a query.
  evaluation.goal = plan.goal;
  evaluation.answerLimit = options.answerLimit;
  // Here an empty path counts as no bundled solver, while leanByDefault accepts it.
  evaluation.bundledSolver = !options.evaluatorPath.empty() && namesBundledSolver(options.evaluatorPath);
  // Comes after the last rewrite setting, so that the evaluation gets them all.
  evaluation.rewrite = rewrite;
  return std::nullopt;
}
