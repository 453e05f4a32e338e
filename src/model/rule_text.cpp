#include "model/rule_text.h"

#include <charconv>

#include "model/generated_predicates.h"
#include "model/model.h"

namespace {
void appendNumber(std::string& out, long long value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// The texts "X0" to "X255", made once: most rules have few variables.
struct VariableTexts {
  static constexpr int32_t count = 256;
  char text[count][4] = {};
  uint8_t size[count] = {};
  constexpr VariableTexts() {
    for (int32_t number = 0; number < count; ++number) {
      char* at = text[number];
      *at++ = 'X';
      if (number >= 100) *at++ = static_cast<char>('0' + number / 100);
      if (number >= 10) *at++ = static_cast<char>('0' + number / 10 % 10);
      *at++ = static_cast<char>('0' + number % 10);
      size[number] = static_cast<uint8_t>(at - text[number]);
    }
  }
};
constexpr VariableTexts variableTexts;

void printTerm(std::string& out, NameTexts& texts, const Term& term) {
  switch (term.kind) {
    case TermKind::Variable:
      if (term.value >= 0 && term.value < VariableTexts::count) {
        out.append(variableTexts.text[term.value], variableTexts.size[term.value]);
      } else {
        out += 'X';
        appendNumber(out, static_cast<uint32_t>(term.value));
      }
      break;
    case TermKind::Constant:
      out += constantText(texts, term.value);
      break;
    case TermKind::Integer:
      appendNumber(out, term.value);
      break;
    case TermKind::Unset:
      break;
  }
}

std::string_view negativeSign(Dialect dialect) { return dialect == Dialect::Brook ? "NEG_" : "-"; }

template <typename Element, typename Writer>
void printEach(std::string& out, std::span<const Element> elements, std::string_view sep, Writer write) {
  bool first = true;
  for (const auto& element : elements) {
    if (!first) out += sep;
    first = false;
    write(element);
  }
}
}  // namespace

void printLiteral(std::string& out, Dialect dialect, const GeneratedPredicates& generated, const Literal& literal) {
  if (literal.negated) out += dialect == Dialect::Brook ? "~" : "not ";
  printAtom(out, dialect, generated, literal.atom);
}

void printPredicateName(std::string& out, Dialect dialect, std::string_view name) {
  if (dialect == Dialect::Brook && !name.empty() && name[0] == '-') {
    out += "NEG_";
    out += name.substr(1);
  } else {
    out += name;
  }
}

void printAtom(std::string& out, Dialect dialect, const GeneratedPredicates& generated, const Atom& atom) {
  if (isGeneratedIndex(atom.predicate)) {
    appendGeneratedName(out, generated, atom.predicate, negativeSign(dialect));
  } else {
    const PredicateText& text = predicateText(generated.texts, atom.predicate);
    if (text.negative) out += negativeSign(dialect);
    out += unsignedText(generated.texts, text);
  }
  printArguments(out, generated, atom.arguments);
}

void printArguments(std::string& out, const GeneratedPredicates& generated, const std::optional<TermList>& arguments) {
  if (!arguments || arguments->empty()) return;
  out += '(';
  printTerms(out, generated, *arguments, ",");
  out += ')';
}

void printUpdateAtom(std::string& out, Dialect dialect, const GeneratedPredicates& generated, int32_t predicate,
                     int32_t user, bool complement, unsigned level, const std::optional<TermList>& arguments) {
  appendUpdateName(out, generated, predicate, user, complement, level, negativeSign(dialect));
  printArguments(out, generated, arguments);
}

void printRejectionAtom(std::string& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                        unsigned rule, const std::optional<TermList>& arguments) {
  appendRejectionName(out, generated, predicate, level, rule);
  printArguments(out, generated, arguments);
}

void printRule(std::string& out, Dialect dialect, const GeneratedPredicates& generated, const Rule& rule) {
  if (rule.head) printAtoms(out, dialect, generated, *rule.head, " v ");
  if (rule.body) {
    out += " :- ";
    printLiterals(out, dialect, generated, *rule.body, ", ");
  }
  out += '.';
}

void printConstraint(std::string& out, Dialect dialect, const GeneratedPredicates& generated,
                     const Constraint& constraint) {
  out += ":- ";
  printLiterals(out, dialect, generated, constraint.body, ", ");
  out += '.';
}

void printTerms(std::string& out, const GeneratedPredicates& generated, std::span<const Term> terms,
                std::string_view sep) {
  printEach(out, terms, sep, [&](const Term& term) { printTerm(out, generated.texts, term); });
}

void printAtoms(std::string& out, Dialect dialect, const GeneratedPredicates& generated, std::span<const Atom> atoms,
                std::string_view sep) {
  printEach(out, atoms, sep, [&](const auto& element) { printAtom(out, dialect, generated, element); });
}

void printLiterals(std::string& out, Dialect dialect, const GeneratedPredicates& generated,
                   std::span<const Literal> literals, std::string_view sep) {
  printEach(out, literals, sep, [&](const auto& element) { printLiteral(out, dialect, generated, element); });
}

void printLiterals(std::string& out, Dialect dialect, const GeneratedPredicates& generated, const Body& body,
                   std::string_view sep) {
  printLiterals(out, dialect, generated, body.literals, sep);
}

void printRules(std::string& out, Dialect dialect, const GeneratedPredicates& generated, std::span<const Rule> rules,
                std::string_view sep) {
  printEach(out, rules, sep, [&](const auto& element) { printRule(out, dialect, generated, element); });
}

void printConstraints(std::string& out, Dialect dialect, const GeneratedPredicates& generated,
                      std::span<const Constraint> constraints, std::string_view sep) {
  printEach(out, constraints, sep, [&](const auto& element) { printConstraint(out, dialect, generated, element); });
}

void printNames(std::string& out, Dialect dialect, const std::vector<const std::string*>& names, std::string_view sep) {
  bool first = true;
  for (const std::string* name : names) {
    if (!first) out += sep;
    first = false;
    printPredicateName(out, dialect, *name);
  }
}
