// The answer-set reader fed arbitrary evaluation-program output, line by
// line, in normal mode: plain, brave and cautious, tarn and brook.
#include <string>
#include <string_view>

#include "backend/answer_reader.h"
#include "backend/evaluation_settings.h"
#include "fuzz_support.h"
#include "model/model.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/update_rewriting.h"
#include "support/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Model model;
  RewrittenProgram rewritten(model);
  // Bit 0 chooses the evaluator, bit 1 brave and bit 2 cautious reasoning; brave wins when both
  // are set, so 6 runs brave Tarn and 4 cautious Tarn. An empty input counts as mode 0.
  unsigned mode = size > 0 ? data[0] : 0;
  EvaluationSettings settings;
  settings.type = mode & 1 ? EvaluatorType::Brook : EvaluatorType::Tarn;
  settings.brave = (mode & 2) != 0;
  settings.cautious = !settings.brave && (mode & 4) != 0;
  settings.goal = "p(a,\"b c\")";
  settings.rewrite.brookConstraints = settings.type == EvaluatorType::Brook;
  settings.rewrite.dialect = dialectOf(settings.type);
  if (!wentWell(parseText(model, "{ p(a, \"b c\"). q. } { -q :- not r. }"))) return 0;
  if (!wentWell(rewriteUpdateSequence(settings.rewrite, rewritten))) return 0;
  std::string_view output(reinterpret_cast<const char*>(data), size);
  if (!output.empty()) output.remove_prefix(1);
  AnswerReader reader = makeAnswerReader(settings, rewritten);
  while (!output.empty()) {
    // A piece keeps its newline, and a last one without a newline is passed as it stands. Its
    // length is at least 1, so each turn shortens the output and the loop ends; a failed line
    // drops the rest of the input.
    std::size_t end = output.find('\n');
    std::size_t length = end == std::string_view::npos ? output.size() : end + 1;
    if (!wentWell(readAnswerLine(reader, settings, output.substr(0, length)))) break;
    output.remove_prefix(length);
  }
  return 0;
}
