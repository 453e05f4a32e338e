// The input reader on one input: lexer, parser and acceptance checks; when
// the input had no counted error, also the update rewriting and the text of
// everything it produced. The first byte chooses the evaluation program type
// (bits 0-1), -min (bit 2), -strict (bit 3), -O=plain (bit 4) and -v (bit 5).
// The input's first line is also read as a goal, whose text must read as
// itself again.
#include <cstdlib>
#include <string>
#include <string_view>

#include "backend/evaluation_settings.h"
#include "fuzz_support.h"
#include "input/diagnostics.h"
#include "input/goal_text.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/update_rewriting.h"
#include "support/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Model model;
  RewrittenProgram rewritten(model);
  unsigned mode = size > 0 ? data[0] : 0;
  auto type = static_cast<EvaluatorType>((mode & 3) % 3);
  RewriteSettings settings;
  settings.minimal = (mode & 4) != 0;
  settings.strict = (mode & 8) != 0;
  settings.mode = (mode & 16) != 0 ? RewriteMode::Plain : RewriteMode::Succinct;
  settings.brookConstraints = type == EvaluatorType::Brook;
  settings.dialect = dialectOf(type);
  Diagnostics diagnostics;
  if ((mode & 32) != 0) diagnostics.reportingProgram = "evo";
  if (type == EvaluatorType::Tarn) registerBuiltins(model);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string_view input = text.empty() ? text : text.substr(1);
  if (std::optional<std::string> goal = goalAtomText(input.substr(0, input.find('\n')))) {
    if (goalAtomText(*goal) != goal) std::abort();
  }
  if (!wentWell(parseText(model, diagnostics, input, InputSettings{type == EvaluatorType::Tarn}))) return 0;
  if (diagnostics.errorCount != 0 || model.updateSequence.programs.empty()) return 0;
  if (!wentWell(rewriteUpdateSequence(settings, rewritten))) return 0;
  std::string program;
  appendJoined(program, rewritten.rules, "\n");
  appendJoined(program, rewritten.globalMinimalityRules, "\n");
  printConstraints(program, settings.dialect, model.generated, model.rewrittenConstraints, "\n");
  appendJoined(program, rewritten.consistencyConstraints, "\n");
  appendJoined(program, rewritten.globalMinimalityConstraints, "\n");
  return 0;
}
