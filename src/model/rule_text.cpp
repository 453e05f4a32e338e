/*
 * Turns rules, constraints, literals, atoms and terms into program text. Printing runs from the
 * outside in: a rule prints its atoms and literals, these print a name and then arguments, and the
 * arguments print their terms. That work is done on a TextWriter; most of the overloads that take
 * a string open one writer on it and call the TextWriter version, while those for predicate names
 * append to the string directly. The dialect decides only how the two negations are spelled, and
 * the name records in generated are passed down to wherever a name or constant is written.
 */
#include "model/rule_text.h"

#include <cstdint>

#include "model/generated_names.h"
#include "model/model.h"

namespace {
// The texts "X0" to "X255", made once: most rules have few variables.
struct VariableTexts {
  static constexpr int32_t count = 256;
  // Four characters hold "X255" exactly, with no room for a terminating zero, so a text must be
  // read together with its size. A count above 1000 would overrun the rows.
  char text[count][4] = {};
  uint8_t size[count] = {};
  constexpr VariableTexts() {
    for (int32_t number = 0; number < count; ++number) {
      char* at = text[number];
      *at++ = 'X';
      if (number >= 100) *at++ = static_cast<char>('0' + number / 100);
      // The test is on the whole number, not on the digit, so an inner zero is kept: 105 gives 1,
      // then 10 % 10 = 0, then 5, hence "X105".
      if (number >= 10) *at++ = static_cast<char>('0' + number / 10 % 10);
      *at++ = static_cast<char>('0' + number % 10);
      size[number] = static_cast<uint8_t>(at - text[number]);
    }
  }
};
constexpr VariableTexts variableTexts;

void printTerm(TextWriter& out, NameTexts& texts, const Term& term) {
  switch (term.kind) {
    case TermKind::Variable:
      // Both bounds matter, since the value is used as an index. Other values are written digit by
      // digit as unsigned numbers, so -1 is passed on as 4294967295.
      if (term.value >= 0 && term.value < VariableTexts::count) {
        out.put(std::string_view(variableTexts.text[term.value], variableTexts.size[term.value]));
      } else {
        out.put('X');
        out.putNumber(static_cast<uint32_t>(term.value));
      }
      break;
    case TermKind::Constant:
      out.put(constantText(texts, term.value));
      break;
    case TermKind::Integer:
      out.putNumber(term.value);
      break;
    // An unset term adds no text, but its separator has already been put by printEach, so its
    // place in the list still shows.
    case TermKind::Unset:
      break;
  }
}

std::string_view negativeSign(Dialect dialect) { return dialectText(dialect).classicalNegation; }

// Element is deduced from a span, which a vector argument would not match; the callers take spans
// as parameters, so a vector is converted before it gets here.
template <typename Element, typename Writer>
void printEach(TextWriter& out, std::span<const Element> elements, std::string_view sep, Writer write) {
  bool first = true;
  for (const auto& element : elements) {
    if (!first) out.put(sep);
    first = false;
    write(element);
  }
}

// Needs no dialect, because no term is spelled with a negation sign; only the texts of the
// constants are looked up.
void printTerms(TextWriter& out, const GeneratedPredicates& generated, std::span<const Term> terms,
                std::string_view sep) {
  printEach(out, terms, sep, [&](const Term& term) { printTerm(out, generated.texts, term); });
}

void printAtoms(TextWriter& out, Dialect dialect, const GeneratedPredicates& generated, std::span<const Atom> atoms,
                std::string_view sep) {
  printEach(out, atoms, sep, [&](const Atom& atom) { printAtom(out, dialect, generated, atom); });
}

void printRule(TextWriter& out, Dialect dialect, const GeneratedPredicates& generated, const Rule& rule) {
  if (rule.head) printAtoms(out, dialect, generated, *rule.head, " v ");
  // Whether a body is present decides this, not its length: a rule without one ends right after
  // its head, as in "a.", and one with literals reads "a :- b, c."
  if (rule.body) {
    out.put(" :- ");
    printLiterals(out, dialect, generated, rule.body->literals, ", ");
  }
  out.put('.');
}

void printConstraint(TextWriter& out, Dialect dialect, const GeneratedPredicates& generated,
                     const Constraint& constraint) {
  out.put(":- ");
  printLiterals(out, dialect, generated, constraint.body.literals, ", ");
  out.put('.');
}

// Each element written by write(writer, element), sep between them.
template <typename Element, typename Writer>
void printEachOf(std::string& out, std::span<const Element> elements, std::string_view sep, Writer write) {
  // One writer serves the whole list, so write must append through the writer it is given and not
  // to out.
  TextWriter text(out);
  printEach(text, elements, sep, [&](const Element& element) { write(text, element); });
}
}  // namespace

void printAtom(TextWriter& out, Dialect dialect, const GeneratedPredicates& generated, const Atom& atom) {
  // Must be tested first: only indexes that are not generated are looked up in the name table,
  // where the sign is a flag kept apart from the unsigned text. A generated name gets the sign
  // passed in instead.
  if (isGeneratedIndex(atom.predicate)) {
    appendGeneratedName(out, generated, atom.predicate, negativeSign(dialect));
  } else {
    const PredicateText& text = predicateText(generated.texts, atom.predicate);
    if (text.negative) out.put(negativeSign(dialect));
    out.put(unsignedText(generated.texts, text));
  }
  printArguments(out, generated, atom.arguments);
}

void printLiteral(TextWriter& out, Dialect dialect, const GeneratedPredicates& generated, const Literal& literal) {
  // Default negation goes before the atom's own sign, so a negated literal over -p reads "~NEG_p"
  // in brook.
  if (literal.negated) out.put(dialectText(dialect).defaultNegation);
  printAtom(out, dialect, generated, literal.atom);
}

void printLiterals(TextWriter& out, Dialect dialect, const GeneratedPredicates& generated,
                   std::span<const Literal> literals, std::string_view sep) {
  printEach(out, literals, sep, [&](const Literal& literal) { printLiteral(out, dialect, generated, literal); });
}

void printArguments(TextWriter& out, const GeneratedPredicates& generated, const std::optional<TermList>& arguments) {
  // A missing list and an empty one print alike, as "p" and not "p()". Variable 1 and integer 5
  // give "(X1,5)".
  if (!arguments || arguments->empty()) return;
  out.put('(');
  printTerms(out, generated, *arguments, ",");
  out.put(')');
}

// Works from the parts of the name, so the caller needs no Atom or predicate index for the
// generated predicate itself.
void printUpdateAtom(TextWriter& out, Dialect dialect, const GeneratedPredicates& generated, int32_t predicate,
                     int32_t user, bool complement, unsigned level, const std::optional<TermList>& arguments) {
  appendUpdateName(out, generated, predicate, user, complement, level, negativeSign(dialect));
  printArguments(out, generated, arguments);
}

void printRejectionAtom(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                        unsigned rule, const std::optional<TermList>& arguments) {
  appendRejectionName(out, generated, predicate, level, rule);
  printArguments(out, generated, arguments);
}

void printLiteral(std::string& out, Dialect dialect, const GeneratedPredicates& generated, const Literal& literal) {
  TextWriter text(out);
  // Passing text, not out, selects the TextWriter overload; with out this function would call
  // itself without end.
  printLiteral(text, dialect, generated, literal);
}

void printPredicateName(std::string& out, Dialect dialect, std::string_view name) {
  // The empty check must come first, as name[0] may not be read in an empty view. Only the leading
  // '-' is replaced: "-p" becomes "NEG_p" in brook, and a later '-' stays.
  if (!name.empty() && name[0] == '-') {
    out += dialectText(dialect).classicalNegation;
    out += name.substr(1);
  } else {
    out += name;
  }
}

void printAtom(std::string& out, Dialect dialect, const GeneratedPredicates& generated, const Atom& atom) {
  TextWriter text(out);
  printAtom(text, dialect, generated, atom);
}

void printRule(std::string& out, Dialect dialect, const GeneratedPredicates& generated, const Rule& rule) {
  TextWriter text(out);
  printRule(text, dialect, generated, rule);
}

void printConstraint(std::string& out, Dialect dialect, const GeneratedPredicates& generated,
                     const Constraint& constraint) {
  TextWriter text(out);
  printConstraint(text, dialect, generated, constraint);
}

void printTerms(std::string& out, const GeneratedPredicates& generated, std::span<const Term> terms,
                std::string_view sep) {
  TextWriter text(out);
  printTerms(text, generated, terms, sep);
}

void printAtoms(std::string& out, Dialect dialect, const GeneratedPredicates& generated, std::span<const Atom> atoms,
                std::string_view sep) {
  TextWriter text(out);
  printAtoms(text, dialect, generated, atoms, sep);
}

void printLiterals(std::string& out, Dialect dialect, const GeneratedPredicates& generated,
                   std::span<const Literal> literals, std::string_view sep) {
  TextWriter text(out);
  printLiterals(text, dialect, generated, literals, sep);
}

// Literals come out in stored order, and each one's own negated flag decides its sign; the body's
// firstNegative is not consulted.
void printLiterals(std::string& out, Dialect dialect, const GeneratedPredicates& generated, const Body& body,
                   std::string_view sep) {
  printLiterals(out, dialect, generated, body.literals, sep);
}

void printRules(std::string& out, Dialect dialect, const GeneratedPredicates& generated, std::span<const Rule> rules,
                std::string_view sep) {
  // Each rule brings its own full stop, so sep is only what stands between rules: two facts with a
  // newline as sep give "a.", a newline and "b.", with nothing after the last.
  printEachOf(out, rules, sep, [&](TextWriter& text, const Rule& rule) { printRule(text, dialect, generated, rule); });
}

void printConstraints(std::string& out, Dialect dialect, const GeneratedPredicates& generated,
                      std::span<const Constraint> constraints, std::string_view sep) {
  printEachOf(out, constraints, sep, [&](TextWriter& text, const Constraint& constraint) {
    printConstraint(text, dialect, generated, constraint);
  });
}

// Has its own loop because printPredicateName appends to the string itself, which must not happen
// while a TextWriter is open on it.
void printNames(std::string& out, Dialect dialect, const std::vector<std::string_view>& names, std::string_view sep) {
  bool first = true;
  for (std::string_view name : names) {
    if (!first) out += sep;
    first = false;
    printPredicateName(out, dialect, name);
  }
}
