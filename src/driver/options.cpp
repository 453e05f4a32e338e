/*
 * Holds the run's one options object and copies from it into the settings that the input,
 * rewriting and evaluation layers take. Each call builds a new struct, so settings already handed
 * out do not follow a later change of options.
 */
#include "driver/options.h"

#include "base/work_crew.h"

Options options;

InputSettings inputSettings() {
  InputSettings settings;
  settings.builtinsAllowed = options.evaluatorType == EvaluatorType::Tarn;
  return settings;
}

RewriteSettings rewriteSettings() {
  RewriteSettings settings;
  settings.mode = options.rewriteMode;
  settings.minimal = options.minimal;
  settings.strict = options.strict;
  settings.explain = options.explain;
  settings.brookConstraints = options.evaluatorType == EvaluatorType::Brook;
  settings.trace = options.debug;
  settings.dialect = dialectOf(options.evaluatorType);
  // The thread count follows the default crew size, not an option.
  settings.renderThreads = defaultCrewSize();
  return settings;
}

EvaluationSettings evaluationSettings() {
  EvaluationSettings settings;
  settings.type = options.evaluatorType;
  settings.verbose = options.verbose;
  settings.debug = options.debug;
  settings.keepProgramFile = options.keepProgramFile;
  settings.programFile = options.programFile;
  settings.brave = options.brave;
  settings.cautious = options.cautious;
  settings.goal = options.goal;
  settings.answerLimit = options.answerLimit;
  settings.json = options.json;
  // Nested, so evaluation starts from the same rewriting choices.
  settings.rewrite = rewriteSettings();
  return settings;
}
