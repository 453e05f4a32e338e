/*
 * Lets a test feed a string through the lexer and parser, then read the resulting model back as
 * text. Both parsing overloads end in the same call to parseInput; the printing helpers take the
 * generated names from the model and return one string.
 */
#include "support/test_support.h"

#include "base/leak_check.h"
#include "input/lexer.h"
#include "input/parse_input.h"
#include "model/model.h"
#include "model/rule_text.h"

EVO_LEAK_CHECK_DEFAULTS

Outcome parseText(Model& model, Diagnostics& diagnostics, std::string_view text, const InputSettings& settings) {
  Lexer lexer;
  diagnostics.fileName = "test.lp";
  diagnostics.line = 1;
  startLexerOnText(lexer, text);
  return parseInput(lexer, model, diagnostics, settings);
}

Outcome parseText(Model& model, std::string_view text, const InputSettings& settings) {
  Diagnostics diagnostics;
  return parseText(model, diagnostics, text, settings);
}

std::string programText(const Model& model, std::size_t program, Dialect dialect) {
  std::vector<Rule> rules;
  // The index is checked by at(), which throws when the model has no such program.
  RuleReader reader = readRulesFrom(model.updateSequence.programs.at(program).rules);
  for (Rule rule; readRule(reader, rule);) rules.push_back(rule);
  std::string text;
  printRules(text, dialect, model.generated, rules, "\n");
  return text;
}

std::string constraintText(const Model& model, Dialect dialect) {
  std::string text;
  printConstraints(text, dialect, model.generated, model.rewrittenConstraints, "\n");
  return text;
}
