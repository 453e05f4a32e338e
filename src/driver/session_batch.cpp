/*
 * Replays the sequence from nothing at each call: the files, then the updates in the order they
 * were taken, go into one new model. An input file that cannot be read ends the process inside
 * readInputs, while later failures return to the caller.
 */
#include "driver/session_batch.h"

#include "backend/explanation.h"
#include "backend/session.h"
#include "input/diagnostics.h"
#include "model/model.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/update_rewriting.h"

Outcome evaluateWholeSequence(const RunPlan& plan, const Reporter& reporter, const SessionHistory& history,
                              WorkCrew& crew, Evaluation& evaluation) {
  Model model;
  if (plan.evaluatorType == EvaluatorType::Tarn) registerBuiltins(model);
  RunPlan reading = plan;
  // Only this copy is quiet; rewriting and evaluation get the plan itself.
  reading.verbose = false;
  InputFiles inputs;
  readInputs(reading, reporter, model, inputs, crew);
  // Each update was read without an error when it was taken.
  for (const std::string& update : history.updates) {
    Diagnostics diagnostics;
    diagnostics.fileName = "standard input";
    if (!appendUpdateTo(model, plan.input, update, diagnostics)) {
      return internalError("an update taken by the session did not read again");
    }
  }
  RewriteWorkspace workspace(crew);
  RewrittenProgram rewritten(model);
  KeptRules kept;
  // A local copy, since the rewriting may set it while the plan stays constant.
  std::string programFile = plan.keptProgramFile;
  rewriteAndReport(plan, reporter, inputs, kept, rewritten, workspace, programFile);
  return evaluateRewritten(plan, reporter, inputs, kept, rewritten, programFile, evaluation);
}
