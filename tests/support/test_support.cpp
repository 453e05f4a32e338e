#include "support/test_support.h"

#include "base/leak_check.h"
#include "driver/options.h"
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
  resetGeneratedNames();
}

Outcome parseText(Diagnostics& diagnostics, std::string_view text, const InputSettings& settings) {
  Lexer lexer;
  diagnostics.fileName = "test.lp";
  diagnostics.line = 1;
  startLexerOnText(lexer, text);
  return parseInput(lexer, diagnostics, settings);
}

Outcome parseText(std::string_view text, const InputSettings& settings) {
  Diagnostics diagnostics;
  return parseText(diagnostics, text, settings);
}

std::string programText(std::size_t program, Dialect dialect) {
  std::vector<Rule> rules;
  RuleReader reader = readRulesFrom(updateSequence.programs.at(program).rules);
  for (Rule rule; readRule(reader, rule);) rules.push_back(rule);
  std::string text;
  printRules(text, dialect, generatedPredicates, rules, "\n");
  return text;
}

std::string constraintText(Dialect dialect) {
  std::string text;
  printConstraints(text, dialect, generatedPredicates, rewrittenConstraints, "\n");
  return text;
}
