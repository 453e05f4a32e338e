// evo: reads update programs, rewrites the update sequence into one program,
// evaluates it with an answer-set solver and reports the answers.
#include <new>
#include <string>

#include "backend/explanation.h"
#include "base/leak_check.h"
#include "base/memory_limit.h"
#include "base/output.h"
#include "base/termination.h"
#include "driver/command_line.h"
#include "driver/report.h"
#include "driver/run_end.h"
#include "driver/run_plan.h"
#include "driver/run_sequence.h"
#include "driver/session_client.h"
#include "model/model.h"

EVO_LEAK_CHECK_DEFAULTS

int main(int argc, char** argv) {
  std::set_new_handler(reportOutOfMemory);
  limitAddressSpaceToMemory();
  installSignalCleanup();
  Options options;
  parseCommandLine(argc, argv, options);
  RunPlan plan;
  const Outcome refused = makeRunPlan(options, plan);
  setWaitBeforeEnd(plan.waitForReturn);
  const Reporter reporter = reporterFor(plan);
  // Where the report leaves standard output free, the banner goes there.
  if (!plan.silent) writeOut(bannerText());
  if (refused) endRunWith(reporter, *refused);
  // The run's records; the run ends inside evaluateAndFinish, so they are
  // never taken apart. The crew's threads, made once for reading and
  // writing, then wait unused: ending them would cost the run time.
  WorkCrew crew;
  if (plan.session) runSession(plan, reporter, crew);
  Model model;
  RewriteWorkspace workspace(crew);
  if (plan.evaluatorType == EvaluatorType::Tarn) registerBuiltins(model);
  InputFiles inputs;
  readInputs(plan, reporter, model, inputs, crew);
  RewrittenProgram rewritten(model);
  KeptRules kept;
  std::string programFile = plan.keptProgramFile;
  rewriteAndReport(plan, reporter, inputs, kept, rewritten, workspace, programFile);
  evaluateAndFinish(plan, reporter, inputs, kept, rewritten, programFile);
}
