/*
 * Parses NAME=TERM texts into overrides and puts values in place of constants in a model.
 * applyConstants first gathers the given values into a vector indexed by constant and follows
 * chains there, so that a term later needs a single lookup. It then reads each program's rules out
 * into a new store, while constraints are changed where they stand.
 */
#include "input/constant_definitions.h"

#include <string>

#include "input/diagnostics.h"
#include "input/lexer.h"
#include "model/model.h"

namespace {
bool startsLowerCase(std::string_view text) { return !text.empty() && text[0] >= 'a' && text[0] <= 'z'; }

// The value's one term, its text as the input writes it (numbers by value).
std::optional<std::string> valueText(std::string_view text) {
  Lexer lexer;
  Diagnostics diagnostics;
  diagnostics.withhold = true;  // a text that is no term is no input error
  startLexerOnText(lexer, text);
  Token token = nextToken(lexer, diagnostics);
  bool negative = false;
  // The lexer gives one token kind for "-" and "~", so "~5" reads as -5; a sign before anything
  // but a number is refused.
  if (token.kind == TokenKind::Minus) {
    negative = true;
    token = nextToken(lexer, diagnostics);
    if (token.kind != TokenKind::Number) return std::nullopt;
  }
  std::string value;
  if (token.kind == TokenKind::Number) {
    long number = 0;  // at most nine digits
    // Leading zeros vanish here: "-042" becomes 42, then "-42".
    for (char c : token.text) number = number * 10 + (c - '0');
    value = std::to_string(negative ? -number : number);
  } else if (token.kind == TokenKind::V) {
    value = "v";
  } else if (token.kind == TokenKind::Ident && (startsLowerCase(token.text) || token.text[0] == '"')) {
    value = token.text;
  } else {
    return std::nullopt;
  }
  // Anything after the term refuses the whole text, so "a b" and "3." give none.
  if (nextToken(lexer, diagnostics).kind != TokenKind::EndOfInput || diagnostics.withheld) return std::nullopt;
  return value;
}

Term termOf(Model& model, const std::string& value) {
  // A quoted string begins with its quote, so "12" in quotes stays a constant. The nine digits
  // valueText lets through fit an int32_t.
  if (value[0] == '-' || (value[0] >= '0' && value[0] <= '9')) {
    return Term{TermKind::Integer, static_cast<int32_t>(std::stol(value))};
  }
  return Term{TermKind::Constant, intern(model.constants, value)};
}

// Each constant's value, by the constant's index; unset where none is given.
std::vector<Term> valuesByConstant(Model& model, const std::vector<ConstantOverride>& overrides) {
  std::vector<Term> values;
  auto give = [&](int32_t constant, Term value) {
    if (values.size() <= static_cast<std::size_t>(constant)) values.resize(static_cast<std::size_t>(constant) + 1);
    values[static_cast<std::size_t>(constant)] = value;
  };
  // Definitions go in before overrides, so an override overwrites the same constant's slot; among
  // equals the later one wins.
  for (const ConstantDefinition& definition : model.constantDefinitions) give(definition.constant, definition.value);
  for (const ConstantOverride& given : overrides) {
    give(intern(model.constants, given.name), termOf(model, given.value));
  }
  // A value that names a defined constant takes that one's value; a cycle
  // stops after as many steps as there are values.
  for (Term& value : values) {
    // With a = b and b = 3, the slot of a first holds constant b, then takes 3. Constants 0 and 1
    // that name each other both end as constant 0.
    for (std::size_t step = 0; step < values.size() && value.kind == TermKind::Constant &&
                               static_cast<std::size_t>(value.value) < values.size() &&
                               values[static_cast<std::size_t>(value.value)].kind != TermKind::Unset;
         ++step) {
      value = values[static_cast<std::size_t>(value.value)];
    }
  }
  return values;
}

void substitute(Atom& atom, const std::vector<Term>& values) {
  if (!atom.arguments) return;
  for (Term& term : *atom.arguments) {
    // The vector reaches only to the highest constant given a value, so a larger index has none.
    // The kind is tested first because value is a constant's index only for that kind.
    if (term.kind != TermKind::Constant || static_cast<std::size_t>(term.value) >= values.size()) continue;
    const Term& value = values[static_cast<std::size_t>(term.value)];
    if (value.kind != TermKind::Unset) term = value;
  }
}

void substitute(Body& body, const std::vector<Term>& values) {
  for (Literal& literal : body.literals) substitute(literal.atom, values);
}
}  // namespace

std::optional<ConstantOverride> readConstantOverride(std::string_view text) {
  // The first "=" splits, so a later one inside a quoted string stays part of the value. Both
  // sides go through the lexer, which drops blanks: " n = 3 " gives n and 3.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::optional<std::string> name = valueText(text.substr(0, equals));
  std::optional<std::string> value = valueText(text.substr(equals + 1));
  if (!name || !value || !startsLowerCase(*name)) return std::nullopt;
  return ConstantOverride{*name, *value};
}

void applyConstants(Model& model, const std::vector<ConstantOverride>& overrides, std::size_t firstProgram,
                    std::size_t firstConstraint) {
  if (model.constantDefinitions.empty() && overrides.empty()) return;
  const std::vector<Term> values = valuesByConstant(model, overrides);
  std::vector<UpdateProgram>& programs = model.updateSequence.programs;
  for (std::size_t at = firstProgram; at < programs.size(); ++at) {
    UpdateProgram& program = programs[at];
    if (program.rules.count == 0) continue;
    RuleStore replaced;
    RuleReader reader = readRulesFrom(program.rules);
    Rule rule;
    while (readRule(reader, rule)) {
      if (rule.head) {
        for (Atom& atom : *rule.head) substitute(atom, values);
      }
      if (rule.body) substitute(*rule.body, values);
      appendRule(replaced, rule);
    }
    // The reader walks this store, so it is released only after the last rule was read.
    releaseRules(program.rules);
    program.rules = std::move(replaced);
  }
  for (std::size_t at = firstConstraint; at < model.rewrittenConstraints.size(); ++at) {
    substitute(model.rewrittenConstraints[at].body, values);
  }
}
