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

void printTerm(std::string& out, const ConstantTable& constants, const Term& term) {
  switch (term.kind) {
    case TermKind::Variable:
      out += 'X';
      appendNumber(out, static_cast<uint32_t>(term.value));
      break;
    case TermKind::Constant:
      out += nameOf(constants, term.value);
      break;
    case TermKind::Integer:
      appendNumber(out, term.value);
      break;
    case TermKind::Unset:
      break;
  }
}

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

void printLiteral(std::string& out, Dialect dialect, const Model& model, const Literal& literal) {
  if (literal.negated) out += dialect == Dialect::Brook ? "~" : "not ";
  printAtom(out, dialect, model, literal.atom);
}

void printPredicateName(std::string& out, Dialect dialect, std::string_view name) {
  if (dialect == Dialect::Brook && !name.empty() && name[0] == '-') {
    out += "NEG_";
    out += name.substr(1);
  } else {
    out += name;
  }
}

void printAtom(std::string& out, Dialect dialect, const Model& model, const Atom& atom) {
  if (isGeneratedIndex(atom.predicate)) {
    const std::size_t start = out.size();
    appendGeneratedName(out, model, atom.predicate);
    if (dialect == Dialect::Brook && out[start] == '-') out.replace(start, 1, "NEG_");
  } else {
    printPredicateName(out, dialect, nameOf(model.predicates, atom.predicate));
  }
  if (atom.arguments && !atom.arguments->empty()) {
    out += '(';
    printTerms(out, model.constants, *atom.arguments, ",");
    out += ')';
  }
}

void printRule(std::string& out, Dialect dialect, const Model& model, const Rule& rule) {
  if (rule.head) printAtoms(out, dialect, model, *rule.head, " v ");
  if (rule.body) {
    out += " :- ";
    printLiterals(out, dialect, model, *rule.body, ", ");
  }
  out += '.';
}

void printConstraint(std::string& out, Dialect dialect, const Model& model, const Constraint& constraint) {
  out += ":- ";
  printLiterals(out, dialect, model, constraint.body, ", ");
  out += '.';
}

void printTerms(std::string& out, const ConstantTable& constants, std::span<const Term> terms, std::string_view sep) {
  printEach(out, terms, sep, [&out, &constants](const Term& term) { printTerm(out, constants, term); });
}

void printAtoms(std::string& out, Dialect dialect, const Model& model, std::span<const Atom> atoms,
                std::string_view sep) {
  printEach(out, atoms, sep, [&](const auto& element) { printAtom(out, dialect, model, element); });
}

void printLiterals(std::string& out, Dialect dialect, const Model& model, std::span<const Literal> literals,
                   std::string_view sep) {
  printEach(out, literals, sep, [&](const auto& element) { printLiteral(out, dialect, model, element); });
}

void printLiterals(std::string& out, Dialect dialect, const Model& model, const Body& body, std::string_view sep) {
  printLiterals(out, dialect, model, body.literals, sep);
}

void printRules(std::string& out, Dialect dialect, const Model& model, std::span<const Rule> rules,
                std::string_view sep) {
  printEach(out, rules, sep, [&](const auto& element) { printRule(out, dialect, model, element); });
}

void printConstraints(std::string& out, Dialect dialect, const Model& model, std::span<const Constraint> constraints,
                      std::string_view sep) {
  printEach(out, constraints, sep, [&](const auto& element) { printConstraint(out, dialect, model, element); });
}

void printNames(std::string& out, Dialect dialect, const std::vector<const std::string*>& names, std::string_view sep) {
  bool first = true;
  for (const std::string* name : names) {
    if (!first) out += sep;
    first = false;
    printPredicateName(out, dialect, *name);
  }
}
