#include "support/test_support.h"

#include "base/leak_check.h"
#include "driver/options.h"
#include "input/diagnostics.h"
#include "input/lexer.h"
#include "input/parse_input.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/generated_names.h"

EVO_LEAK_CHECK_DEFAULTS

void resetProcessState() {
  options = Options{};
  options.programName = "evo";
  resetModel();
  resetDiagnostics();
  resetGeneratedNames();
}

Outcome parseText(std::string_view text, const InputSettings& settings) {
  Lexer lexer;
  currentFileName = "test.lp";
  currentLine = 1;
  startLexerOnText(lexer, text);
  return parseInput(lexer, settings);
}

std::string programText(std::size_t program, Dialect dialect) {
  std::string text;
  printRules(text, dialect, generatedPredicates, updateSequence.programs.at(program).rules, "\n");
  return text;
}

std::string constraintText(Dialect dialect) {
  std::string text;
  printConstraints(text, dialect, generatedPredicates, rewrittenConstraints, "\n");
  return text;
}
