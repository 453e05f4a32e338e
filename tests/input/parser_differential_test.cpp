// The reader's parser against the LALR(1) reference grammar on generated
// token streams, well-formed and broken: both must leave the same model
// (programs, constraints, constants and predicates in entry order) and write
// the same messages in the same order with the same lines, count the same
// errors and end with the same failure. The actions both call report with
// the line where reading stands, so any difference in when a token is read
// or an action runs shows in the messages.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/evaluation_settings.h"
#include "input/diagnostics.h"
#include "input/lexer.h"
#include "input/parse_input.h"
#include "input/reference_parser.h"
#include "model/model.h"
#include "support/test_support.h"

namespace {
using ParseFunction = Outcome (*)(Lexer&, Model&, Diagnostics&, const InputSettings&);

// Everything a run leaves behind is flattened to text and one count, so two runs compare as plain
// values and a mismatch can be printed.
struct Result {
  std::string messages;
  std::string model;
  unsigned errors = 0;
  // Status and message joined, as in "1 some text". It stays empty when the parser returned no
  // failure, so success never equals a failure.
  std::string outcome;

  // The defaulted comparison covers each field in turn, so a field added here takes part without
  // further change.
  friend bool operator==(const Result&, const Result&) = default;
};

// Model, diagnostics and lexer are built anew for each call, so nothing one parser enters can
// reach the other.
Result run(ParseFunction parse, const std::string& text, bool builtinsAllowed) {
  Model model;
  if (builtinsAllowed) registerBuiltins(model);
  Diagnostics diagnostics;
  diagnostics.fileName = "test.lp";
  diagnostics.line = 1;
  Lexer lexer;
  startLexerOnText(lexer, text);
  // The capture starts just before parsing and ends with GetCapturedStderr. GoogleTest allows only
  // one stderr capture at a time, so the two must stay paired before the next run.
  testing::internal::CaptureStderr();
  Outcome failure = parse(lexer, model, diagnostics, InputSettings{builtinsAllowed});
  Result result;
  result.messages = testing::internal::GetCapturedStderr();
  result.errors = diagnostics.errorCount;
  if (failure) result.outcome = std::to_string(failure->status) + " " + failure->message;
  const Dialect dialect = builtinsAllowed ? Dialect::Tarn : Dialect::Brook;
  // The braces keep program boundaries visible: {a.}{b.} and one program holding both statements
  // give different text.
  for (std::size_t i = 0; i < model.updateSequence.programs.size(); ++i) {
    result.model += "{" + programText(model, i, dialect) + "}";
  }
  result.model += " " + constraintText(model, dialect) + "\n";
  // Constants are listed in index order, so a parser that interns the same names in another order
  // fails even when its programs read the same.
  for (int32_t i = 0; i < count(model.constants); ++i) result.model += std::string(nameOf(model.constants, i)) + " ";
  result.model += "\n";
  for (int32_t i = model.builtinCount; i < count(model.predicates); ++i) {
    result.model += std::string(nameOf(model.predicates, i)) + "/" + std::to_string(arityOf(model.predicates, i)) + " ";
  }
  return result;
}

// Statements in the shape of the language, with a few predicate names met
// at several arities (and as their complements), unsafe rules, built-ins of
// every form, line ends and comments between tokens.
class Generator {
 public:
  // A fixed seed repeats the same inputs with the same standard library. All draws come from one
  // engine, so adding or moving a draw changes every input after it.
  explicit Generator(uint32_t seed) : random_(seed) {}

  std::vector<std::string> input() {
    std::vector<std::string> tokens;
    // Three in five inputs are zero to three programs in braces, the others a single one without.
    // Zero blocks, or no statements outside braces, give an empty token list.
    const bool blocks = chance(0.6);
    const int programs = blocks ? pick(0, 3) : 1;
    for (int program = 0; program < programs; ++program) {
      if (blocks) tokens.push_back("{");
      for (int statements = pick(0, 5); statements > 0; --statements) statement(tokens);
      if (blocks) tokens.push_back("}");
    }
    return tokens;
  }

  // The tokens with a few replaced, dropped or added at random.
  std::vector<std::string> broken(std::vector<std::string> tokens) {
    // Each change works on the result of the one before. A token may be replaced by its equal, so
    // a "broken" input can still be well-formed.
    for (int changes = pick(1, 3); changes > 0; --changes) {
      // With no tokens left, size() - 1 would give the distribution a bound below zero, so the
      // position is 0. Replacing and dropping are then skipped, while inserting at 0 still works.
      const std::size_t at = tokens.empty() ? 0 : static_cast<std::size_t>(pick(0, static_cast<int>(tokens.size()) - 1));
      switch (pick(0, 2)) {
        case 0:
          if (!tokens.empty()) tokens[at] = anyToken();
          break;
        case 1:
          if (!tokens.empty()) tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        default: tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(at), anyToken()); break;
      }
    }
    return tokens;
  }

  std::vector<std::string> soup() {
    std::vector<std::string> tokens;
    for (int length = pick(0, 40); length > 0; --length) tokens.push_back(anyToken());
    return tokens;
  }

  // The tokens written with blanks, line ends or comments between them.
  std::string text(const std::vector<std::string>& tokens) {
    // The empty separator joins neighbours, so ":" and "-" may be read as one ":-", and even
    // well-formed tokens may become a faulty text. The comment ends its own line and so hides no
    // token after it.
    static const char* const separators[] = {" ", " ", "", "\n", "\r\n", "\t", " % a comment\n", "\n\n"};
    std::string written;
    for (const std::string& token : tokens) {
      written += token;
      written += separators[pick(0, std::size(separators) - 1)];
    }
    return written;
  }

 private:
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
  // Both ends are included, so an array's upper bound is its size less one.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // Takes bounds computed from std::size without a narrowing conversion at each call.
  int pick(int low, std::size_t high) { return pick(low, static_cast<int>(high)); }

  std::string predicateName() {
    static const char* const names[] = {"p", "q", "r", "v", "\"quoted p\"", "Foo",
                                        "aVeryLongPredicateNameOfMoreThanThirtyOneBytes"};
    return names[pick(0, std::size(names) - 1)];
  }

  void term(std::vector<std::string>& tokens) {
    // Few variable names, so that they often recur between head and body and both safe and unsafe
    // rules arise.
    static const char* const terms[] = {"X", "Y", "Z", "_", "a", "b", "v", "7", "\"text\"", "123456789", "-3",
                                        "\"say \\\"hi\\\"\""};
    tokens.push_back(terms[pick(0, std::size(terms) - 1)]);
  }

  // An argument: now and then an interval.
  void argument(std::vector<std::string>& tokens) {
    if (!chance(0.1)) return term(tokens);
    static const char* const bounds[] = {"1", "-2", "3", "n", "X"};
    // The bounds are drawn independently, so an interval may run backwards, as 3..1, or have a
    // variable as bound. The 4 is the last index of bounds and must follow its length.
    tokens.insert(tokens.end(), {bounds[pick(0, 4)], "..", bounds[pick(0, 4)]});
  }

  void atom(std::vector<std::string>& tokens) {
    if (chance(0.25)) tokens.push_back(chance(0.5) ? "-" : "~");
    tokens.push_back(predicateName());
    const int arity = pick(0, 3);
    // Arity 0 is the bare name: empty parentheses would be a parse error.
    if (arity == 0) return;
    tokens.push_back("(");
    // One atom in ten with arguments lists two or three tuples of the same arity, as p(a,b;c,d).
    // Counting down leaves out the ";" after the last.
    for (int tuples = chance(0.1) ? pick(2, 3) : 1; tuples > 0; --tuples) {
      for (int i = 0; i < arity; ++i) {
        if (i > 0) tokens.push_back(",");
        argument(tokens);
      }
      if (tuples > 1) tokens.push_back(";");
    }
    tokens.push_back(")");
  }

  void builtin(std::vector<std::string>& tokens) {
    static const char* const comparisons[] = {"=", "==", "!=", "<>", "<", ">", "<=", ">="};
    switch (pick(0, 4)) {
      case 0:
        term(tokens);
        // Drawing from 1 skips "=", because X = Y alone is a parse error. The next case uses it
        // with an operator.
        tokens.push_back(comparisons[pick(1, std::size(comparisons) - 1)]);
        term(tokens);
        break;
      case 1:
        term(tokens);
        tokens.push_back("=");
        term(tokens);
        tokens.push_back(std::vector<const char*>{"+", "*", "-", "/"}[static_cast<std::size_t>(pick(0, 3))]);
        term(tokens);
        break;
      case 2:
        tokens.insert(tokens.end(), {comparisons[pick(1, std::size(comparisons) - 1)], "("});
        term(tokens);
        tokens.push_back(",");
        term(tokens);
        tokens.push_back(")");
        break;
      case 3:
        tokens.insert(tokens.end(), {chance(0.5) ? "+" : "*", "("});
        term(tokens);
        tokens.push_back(",");
        term(tokens);
        tokens.push_back(",");
        term(tokens);
        tokens.push_back(")");
        break;
      default:
        if (chance(0.5)) {
          tokens.insert(tokens.end(), {"#int", "("});
          term(tokens);
        } else {
          tokens.insert(tokens.end(), {"#succ", "("});
          term(tokens);
          tokens.push_back(",");
          term(tokens);
        }
        tokens.push_back(")");
        break;
    }
  }

  void body(std::vector<std::string>& tokens) {
    for (int literals = pick(1, 4); literals > 0; --literals) {
      // Of six kinds, three are positive atoms, two negated ones and one a built-in.
      const int kind = pick(0, 5);
      if (kind < 3) {
        atom(tokens);
      } else if (kind < 5) {
        tokens.push_back(chance(0.7) ? "not" : "non");
        atom(tokens);
      } else {
        builtin(tokens);
      }
      if (literals > 1) tokens.push_back(",");
    }
  }

  void statement(std::vector<std::string>& tokens) {
    if (chance(0.03)) {
      tokens.insert(tokens.end(), {"#const", chance(0.8) ? "n" : "N", "=", chance(0.5) ? "2" : "a", "."});
      return;
    }
    if (chance(0.15)) {
      tokens.push_back(chance(0.8) ? ":-" : "<-");
      body(tokens);
    } else {
      atom(tokens);
      if (chance(0.7)) {
        tokens.push_back(":-");
        // One rule in ten keeps its arrow but has no body, as in "p :- .", which is read as a
        // fact.
        if (chance(0.9)) body(tokens);
      }
    }
    tokens.push_back(".");
  }

  std::string anyToken() {
    // Some entries are not whole tokens: a lone quote or an unclosed "%*" can swallow what
    // follows.
    static const char* const tokens[] = {
        "p",   "q",  "X",    "_",     "7",  "a",  "v",   "not", "\"s\"", ",",  ".",  ":",  ";",  "-",
        "~",   "!",  "+",    "*",     "=",  "|",  ":-",  "<-",  "(",     ")",  "[",  "]",  "{",  "}",
        "==",  "!=", "<>",   "<",     ">",  "<=", ">=",  "#int", "#succ", "$",  "#x", "_x", "\"", "\r",
        "1234567890", "aaaaaaaaaabbbbbbbbbbccccccccccdd", "\n", "..", "/", "#const", "%* a\n *%", "%*",
        "\"a\\\"b\"", "-3", "1..3"};
    return tokens[pick(0, std::size(tokens) - 1)];
  }

  std::mt19937 random_;
};

// ASSERT_EQ leaves only this function, so the caller's loop goes on, and one input reports at most
// one mismatch.
void expectSameAsReference(const std::string& text) {
  for (bool builtinsAllowed : {true, false}) {
    Result reference = run(referenceParseInput, text, builtinsAllowed);
    Result own = run(parseInput, text, builtinsAllowed);
    ASSERT_EQ(own, reference) << "input:\n" << text << "\nreference messages:\n" << reference.messages
                              << "own messages:\n" << own.messages << "reference model:\n" << reference.model
                              << "\nown model:\n" << own.model;
  }
}

TEST(ParserAgainstReference, WellFormedInputs) {
  Generator generator(1);
  for (int i = 0; i < 1500; ++i) expectSameAsReference(generator.text(generator.input()));
}

TEST(ParserAgainstReference, BrokenInputs) {
  Generator generator(2);
  // Damage starts from well-formed tokens, so errors also fall deep inside statements, where soup
  // seldom gets.
  for (int i = 0; i < 4000; ++i) expectSameAsReference(generator.text(generator.broken(generator.input())));
}

// Every input cut short after each of its tokens.
TEST(ParserAgainstReference, EveryPrefix) {
  Generator generator(4);
  for (int i = 0; i < 150; ++i) {
    std::vector<std::string> tokens = generator.input();
    // Both ends count: length 0 is the empty input, the last the whole one. Separators are drawn
    // afresh for each prefix.
    for (std::size_t length = 0; length <= tokens.size(); ++length) {
      expectSameAsReference(generator.text(std::vector<std::string>(tokens.begin(), tokens.begin() +
                                                                       static_cast<std::ptrdiff_t>(length))));
    }
  }
}

TEST(ParserAgainstReference, TokenSoup) {
  Generator generator(3);
  for (int i = 0; i < 3000; ++i) expectSameAsReference(generator.text(generator.soup()));
}
}  // namespace
