// The input reader on one input: lexer, parser and acceptance checks. The
// first byte chooses the evaluation program type and -v.
#include <string_view>

#include "driver/options.h"
#include "fuzz_support.h"
#include "model/model.h"
#include "support/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareFuzzing();
  resetProcessState();
  if (size > 0) {
    options.evaluatorType = static_cast<EvaluatorType>(data[0] % 3);
    options.verbose = (data[0] & 4) != 0;
  }
  if (options.evaluatorType == EvaluatorType::Tarn) registerBuiltins();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  runToEnd([&] { parseText(text.empty() ? text : text.substr(1)); });
  return 0;
}
