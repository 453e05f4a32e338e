/*
 * Writes parsed statements as clingo text, one line a statement, and turns the names clingo prints
 * back into the program's own. translateToClingo first finds which variables of a statement have
 * values, then writes head and body; names and quoted strings pass through symbolFor and
 * stringFor, which record each change in the program's SymbolMap. translatePieces does the same
 * for a program in pieces and copies runs of facts unchanged. text and sourceLines grow together,
 * so that a line of clingo's text can be traced to its source line.
 */
#include "solver/clingo_text.h"

#include <set>

#include "input/diagnostics.h"
#include "solver/program_reader.h"
#include "solver/rule_quote.h"

namespace {
// Clingo takes a name with a capital first letter for a variable, so "Abc" needs a substitute, as
// do "_x" and the empty name; "p_1" does not.
bool readableAsItStands(const std::string& name) {
  if (name.empty() || name[0] < 'a' || name[0] > 'z') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string remember(SymbolMap& symbols, const std::string& original, std::string clingoText) {
  // try_emplace leaves an entry that is already there, so a second call with the same original
  // gives back the first text and the reverse map is not touched.
  auto [entry, added] = symbols.toClingo.try_emplace(original, std::move(clingoText));
  if (added) symbols.fromClingo.emplace(entry->second, original);
  return entry->second;
}

std::string symbolFor(SymbolMap& symbols, const std::string& name) {
  if (readableAsItStands(name)) return name;
  // The look-up comes before remember because building its argument uses up a number, even for a
  // name that is already known.
  auto found = symbols.toClingo.find(name);
  if (found != symbols.toClingo.end()) return found->second;
  return remember(symbols, name, "_n" + std::to_string(symbols.nextSymbol++));
}

// A quoted string keeps its order among strings as a clingo string. Its
// escapes are clingo's; a backslash that starts none stands for itself.
std::string stringFor(SymbolMap& symbols, const std::string& quoted) {
  std::string text = "\"";
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    char c = quoted[i];
    if (c != '\\') {
      text += c;
      continue;
    }
    // A backslash just before the closing quote has nothing to escape: in "a\" its index is 2 and
    // the size 4, so escaped is '\0' and the backslash is doubled.
    const char escaped = i + 2 < quoted.size() ? quoted[i + 1] : '\0';
    if (escaped == '"' || escaped == '\\' || escaped == 'n') {
      text += c;
      text += escaped;
      // Skips the escaped character, so that the second backslash of a pair does not start an
      // escape of its own.
      ++i;
    } else {
      text += "\\\\";
    }
  }
  text += '"';
  return remember(symbols, quoted, text);
}

std::string termText(SymbolMap& symbols, const SolverTerm& term) {
  if (term.kind != SolverTermKind::Name) return term.text;
  if (!term.text.empty() && term.text[0] == '"') return stringFor(symbols, term.text);
  return symbolFor(symbols, term.text);
}

std::string atomText(SymbolMap& symbols, const SolverAtom& atom) {
  std::string text = atom.classicallyNegated ? "-" : "";
  text += symbolFor(symbols, atom.name);
  if (atom.arguments) {
    text += '(';
    for (std::size_t i = 0; i < atom.arguments->size(); ++i) {
      if (i > 0) text += ',';
      text += termText(symbols, (*atom.arguments)[i]);
    }
    text += ')';
  }
  return text;
}

const char* comparisonText(Builtin kind) {
  switch (kind) {
    case Builtin::Eq: return " = ";
    case Builtin::Ne: return " != ";
    case Builtin::Lt: return " < ";
    case Builtin::Gt: return " > ";
    case Builtin::Le: return " <= ";
    case Builtin::Ge: return " >= ";
    default: return nullptr;
  }
}

// Which operands of the arithmetic clingo knows before it, so that they need
// no range. This is not the safety of evo's input, where every built-in but
// the comparisons binds its arguments: here only the positive ordinary
// literals give variables values, and the arithmetic passes them on to its
// results.
bool hasValue(const SolverTerm& term, const std::set<std::string>& valued) {
  // Names and integers are values themselves; an anonymous "_" is never put in the set, so it
  // counts as having none.
  return (term.kind != SolverTermKind::Variable && term.kind != SolverTermKind::Anonymous) || valued.count(term.text);
}

std::set<std::string> valuedVariables(const SolverStatement& statement) {
  std::set<std::string> valued;
  for (const auto& literal : statement.body) {
    if (literal.builtin || literal.negated || !literal.atom.arguments) continue;
    for (const auto& term : *literal.atom.arguments) {
      if (term.kind == SolverTermKind::Variable) valued.insert(term.text);
    }
  }
  // Repeats until a pass adds nothing, since an operation may stand before the one that gives its
  // operand. With p(X), Z as Y+1 and Y as X+1, the first pass adds Y, the second Z, and the third
  // ends the loop.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& literal : statement.body) {
      bool arithmetic = literal.builtin && isArithmetic(*literal.builtin);
      if (!arithmetic || !hasValue(literal.terms[0], valued) || !hasValue(literal.terms[1], valued)) continue;
      const SolverTerm& result = literal.terms[2];
      if (result.kind == SolverTermKind::Variable && valued.insert(result.text).second) grew = true;
    }
  }
  return valued;
}

Failure needsRange(Diagnostics& diagnostics, const SolverStatement& statement, Builtin kind) {
  diagnostics.line = statement.line;
  reportInputError(diagnostics, std::string(builtinPredicate(kind).name) +
                                    " needs the largest integer; set it with -N=K" +
                                    quotedRule(diagnostics.fileName, diagnostics.line));
  return Failure{1, ""};
}

// Sets failure when the built-in needs the largest integer and none is set.
std::string builtinText(SymbolMap& symbols, const SolverLiteral& literal, const SolverStatement& statement,
                        const std::set<std::string>& valued, std::optional<long long> maxInteger,
                        Diagnostics& diagnostics, Outcome& failure) {
  std::vector<std::string> t;
  for (const auto& term : literal.terms) t.push_back(termText(symbols, term));
  if (const char* op = comparisonText(*literal.builtin)) return t[0] + op + t[1];
  // Both stay empty when no largest integer is set; text built from them is dropped, since failure
  // is then set and translateToClingo returns at once.
  std::string range = maxInteger ? "0.." + std::to_string(*maxInteger) : "";
  std::string top = maxInteger ? std::to_string(*maxInteger) : "";
  switch (*literal.builtin) {
    case Builtin::Int:
      if (!maxInteger) failure = needsRange(diagnostics, statement, *literal.builtin);
      return t[0] + " = " + range;
    case Builtin::Succ:
      if (!maxInteger) failure = needsRange(diagnostics, statement, *literal.builtin);
      // With 5 as the largest integer this gives X = 0..5, Y = X+1, Y <= 5, so the last condition
      // rules out X = 5.
      return t[0] + " = " + range + ", " + t[1] + " = " + t[0] + "+1, " + t[1] + " <= " + top;
    default: {
      // clingo's own operators: "/" rounds towards zero, and an instance
      // whose operation is undefined (a division by zero, a name as an
      // operand) does not hold.
      const char* op = builtinPredicate(*literal.builtin).name;
      std::string result = t[2] + " = " + t[0] + op + t[1];
      if (hasValue(literal.terms[0], valued) && hasValue(literal.terms[1], valued)) {
        // Operands with values need no enumeration; the limit, when there is one, only cuts off
        // results that are too large.
        if (maxInteger) return result + ", " + t[2] + " <= " + top;
        return result;
      }
      if (!maxInteger) failure = needsRange(diagnostics, statement, *literal.builtin);
      // Both operands get the range even if just one lacks a value; for the one that has it, the
      // range acts as a test.
      return t[0] + " = " + range + ", " + t[1] + " = " + range + ", " + result + ", " + t[2] + " <= " + top;
    }
  }
}
}  // namespace

Outcome translateToClingo(const std::vector<SolverStatement>& statements, std::optional<long long> maxInteger,
                          Diagnostics& diagnostics, ClingoProgram& program, StatementForm form) {
  Outcome failure;
  const char* directive = form == StatementForm::External ? "#external " : form == StatementForm::Show ? "#show " : "";
  const char* condition = form == StatementForm::Rule ? " :- " : " : ";
  for (const auto& statement : statements) {
    std::set<std::string> valued = valuedVariables(statement);
    std::string line = directive;
    for (std::size_t i = 0; i < statement.head.size(); ++i) {
      if (i > 0) line += " ; ";
      line += atomText(program.symbols, statement.head[i]);
    }
    if (!statement.body.empty()) {
      line += statement.head.empty() ? ":- " : condition;
      for (std::size_t i = 0; i < statement.body.size(); ++i) {
        if (i > 0) line += ", ";
        const SolverLiteral& literal = statement.body[i];
        if (literal.builtin) {
          line += builtinText(program.symbols, literal, statement, valued, maxInteger, diagnostics, failure);
          // Leaves before the unfinished line is added; the statements already translated stay in
          // program.
          if (failure) return failure;
        } else {
          if (literal.negated) line += "not ";
          line += atomText(program.symbols, literal.atom);
        }
      }
    }
    line += ".\n";
    program.text += line;
    program.sourceLines.push_back(statement.line);
  }
  return std::nullopt;
}

Outcome translatePieces(const std::vector<ProgramPiece>& pieces, std::optional<long long> maxInteger,
                        Diagnostics& diagnostics, ClingoProgram& program) {
  for (const ProgramPiece& piece : pieces) {
    if (piece.facts.empty()) {
      if (Outcome failure = translateToClingo(piece.statements, maxInteger, diagnostics, program)) return failure;
      continue;
    }
    // Needs no mapping: isPlainFact admits only names that symbolFor would return unchanged.
    program.text += piece.facts;
    unsigned line = piece.firstLine;
    for (char c : piece.facts) {
      if (c == '\n') program.sourceLines.push_back(line++);
    }
  }
  return std::nullopt;
}

std::string clingoName(SymbolMap& symbols, const std::string& name) { return symbolFor(symbols, name); }

// Matches the whole string, so an atom with arguments must be taken apart by the caller. Text that
// is not in the map is returned as it is.
std::string originalSymbol(const SymbolMap& symbols, const std::string& printed) {
  auto found = symbols.fromClingo.find(printed);
  return found == symbols.fromClingo.end() ? printed : found->second;
}
