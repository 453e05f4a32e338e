// The input reader on one input: lexer, parser and acceptance checks; when
// the input had no counted error, also the update rewriting and the text of
// everything it produced. The first byte chooses the evaluation program type
// (bits 0-1), -min (bit 2), -strict (bit 3), -O=plain (bit 4) and -v (bit 5).
#include <string>
#include <string_view>

#include "driver/options.h"
#include "fuzz_support.h"
#include "input/diagnostics.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/update_rewriting.h"
#include "support/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareFuzzing();
  resetProcessState();
  unsigned mode = size > 0 ? data[0] : 0;
  options.evaluatorType = static_cast<EvaluatorType>((mode & 3) % 3);
  options.minimal = (mode & 4) != 0;
  options.strict = (mode & 8) != 0;
  options.rewriteMode = (mode & 16) != 0 ? RewriteMode::Plain : RewriteMode::Succinct;
  options.verbose = (mode & 32) != 0;
  if (options.evaluatorType == EvaluatorType::Tarn) registerBuiltins();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  runToEnd([&] {
    parseText(text.empty() ? text : text.substr(1));
    if (errorCount != 0 || updateSequence.programs.empty()) return;
    rewriteUpdateSequence(updateSequence);
    std::string program;
    printRules(program, rewrittenRules, "\n");
    printRules(program, globalMinimalityRules, "\n");
    printConstraints(program, rewrittenConstraints, "\n");
    printConstraints(program, globalMinimalityConstraints, "\n");
  });
  return 0;
}
