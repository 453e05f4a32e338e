// evo: reads update programs, rewrites the update sequence into one program,
// evaluates it with an answer-set solver and reports the answers.
#include <cstdio>
#include <new>

#include "backend/explanation.h"
#include "base/leak_check.h"
#include "base/memory_limit.h"
#include "base/termination.h"
#include "driver/command_line.h"
#include "driver/json_report.h"
#include "driver/options.h"
#include "driver/run_sequence.h"
#include "model/model.h"

EVO_LEAK_CHECK_DEFAULTS

int main(int argc, char** argv) {
  std::set_new_handler(reportOutOfMemory);
  limitAddressSpaceToMemory();
  installSignalCleanup();
  int firstFile = parseCommandLine(argc, argv);
  setWaitBeforeEnd(options.waitForReturn);
  if (options.json) openJsonDocument(argc, argv, firstFile);
  if (!options.silent) printBanner(options.json ? stderr : stdout);
  checkReasoningOptions();
  MinimalityPath path = chooseMinimalityPath();
  if (options.json) noteJsonMinimality(path);
  // The run's records; the run ends inside evaluateAndFinish, so they are
  // never taken apart. The crew's threads, made once for reading and
  // writing, then wait unused: ending them would cost the run time.
  Model model;
  WorkCrew crew;
  RewriteWorkspace workspace(crew);
  if (options.evaluatorType == EvaluatorType::Tarn) registerBuiltins(model);
  InputFiles inputs;
  readInputs(argc, argv, firstFile, model, inputs, crew);
  RewrittenProgram rewritten(model);
  KeptRules kept;
  rewriteAndReport(inputs, kept, rewritten, workspace);
  evaluateAndFinish(path, inputs, kept, rewritten);
}
