// Reading a file in parts on several threads against reading it in order,
// on generated files split into parts of a few bytes: both must leave the
// same model (every rule with its source position, read from several
// places of its store; constraints; constants and predicates with arity and
// kind in entry order; the flags), write the same messages with the same
// lines, count the same errors, stand at the same line and end with the
// same failure. The files hold names met at other arities and as their
// complements, unsafe rules, stray bytes, statements and quoted names over
// line ends, comments ending in ".", CRLF line ends, and files cut short.
#include "input/parallel_reading.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/diagnostics.h"
#include "input/lexer.h"
#include "input/parse_input.h"
#include "model/model.h"
#include "support/scratch_directory.h"

namespace {
namespace fs = std::filesystem;

void appendAtom(std::string& out, const Atom& atom) {
  out += std::to_string(atom.predicate);
  if (!atom.arguments) return;
  out += '(';
  for (const Term& term : *atom.arguments) {
    out += std::to_string(static_cast<int>(term.kind)) + ":" + std::to_string(term.value) + ",";
  }
  out += ')';
}

void appendBody(std::string& out, const Body& body) {
  out += " :-" + std::to_string(body.firstNegative);
  for (const Literal& literal : body.literals) {
    out += literal.negated ? " ~" : " ";
    appendAtom(out, literal.atom);
  }
}

void appendRule(std::string& out, const Rule& rule) {
  out += std::to_string(rule.source.file) + ":" + std::to_string(rule.source.line) + ":" +
         std::to_string(rule.source.writtenNegatives) + " ";
  if (rule.head) {
    for (const Atom& atom : *rule.head) appendAtom(out, atom);
  }
  if (rule.body) appendBody(out, *rule.body);
  out += '\n';
}

// Everything the model holds that the rest of the run reads.
std::string modelText(const Model& model) {
  std::string out = "builtins " + std::to_string(model.builtinCount) + " used " +
                    std::to_string(model.builtinsUsed) + " propositional " +
                    std::to_string(model.inputIsPropositional) + " current " +
                    std::to_string(model.updateSequence.currentProgram) + "\n";
  // Where each predicate was first used, which an arity conflict names.
  out += "first uses";
  for (int32_t predicate = 0; predicate < count(model.predicates); ++predicate) {
    const FirstUse use = firstUseOf(model, predicate);
    out += " " + std::to_string(use.file) + ":" + std::to_string(use.line);
  }
  out += "\n";
  for (const UpdateProgram& program : model.updateSequence.programs) {
    out += "program rules " + std::to_string(ruleCount(program.rules)) + "\n";
    RuleReader reader = readRulesFrom(program.rules);
    for (Rule rule; readRule(reader, rule);) appendRule(out, rule);
    // From other places, as the rewriting reads a store.
    for (std::size_t first = 0; first < ruleCount(program.rules); first += 13) {
      out += "at " + std::to_string(first) + " ";
      appendRule(out, ruleAt(program.rules, first));
    }
  }
  for (const Constraint& constraint : model.rewrittenConstraints) {
    appendBody(out, constraint.body);
    out += '\n';
  }
  for (int32_t at = 0; at < count(model.constants); ++at) out += std::string(nameOf(model.constants, at)) + " ";
  out += '\n';
  for (const ConstantDefinition& definition : model.constantDefinitions) {
    out += "#const " + std::to_string(definition.constant) + " " + std::to_string(static_cast<int>(definition.value.kind)) +
           " " + std::to_string(definition.value.value) + " " + std::to_string(definition.file) + ":" +
           std::to_string(definition.line) + "\n";
  }
  for (int32_t at = 0; at < count(model.predicates); ++at) {
    out += std::string(nameOf(model.predicates, at)) + "/" + std::to_string(arityOf(model.predicates, at)) + "/" +
           std::to_string(static_cast<int>(kindOf(model.predicates, at))) + " ";
  }
  return out;
}

struct Result {
  std::string messages;
  std::string model;
  unsigned errors = 0;
  unsigned line = 0;
  std::string outcome;

  friend bool operator==(const Result&, const Result&) = default;
  friend void PrintTo(const Result& result, std::ostream* out) {
    *out << result.errors << " errors, at line " << result.line << ", outcome \"" << result.outcome << "\"";
  }
};

// How one file is read: in order, or in parts.
struct Reading {
  bool parallel = false;
  ParallelReading settings;
};

struct Inputs {
  std::vector<std::string> files;  // read into one model, in this order
  bool builtins = true;
};

// Reads the files into a fresh model as the driver does; only the last one
// with reading.
Result read(const Inputs& run, const Reading& reading, PartCounts* counts = nullptr) {
  Model model;
  if (run.builtins) registerBuiltins(model);
  Diagnostics diagnostics;
  Lexer lexer;
  Result result;
  testing::internal::CaptureStderr();
  for (std::size_t at = 0; at < run.files.size() && result.outcome.empty(); ++at) {
    const std::string& path = run.files[at];
    diagnostics.fileName = fs::path(path).filename().string();
    diagnostics.line = 1;
    startSourceFile(model.sourceFiles, diagnostics.fileName);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      result.outcome = "cannot open";
      break;
    }
    const InputSettings settings{run.builtins};
    const std::string label = "\"" + diagnostics.fileName + "\"";
    Outcome failure;
    if (reading.parallel && at + 1 == run.files.size()) {
      ParallelReading parallel = reading.settings;
      parallel.counts = counts;
      WorkCrew crew;
      failure =
          readFileInParallel(fd, fs::file_size(path), label, lexer, model, diagnostics, settings, parallel, crew);
    } else {
      startLexer(lexer, fd, label);
      failure = parseInput(lexer, model, diagnostics, settings);
    }
    close(fd);
    if (failure) result.outcome = std::to_string(failure->status) + " " + failure->message;
  }
  result.messages = testing::internal::GetCapturedStderr();
  result.errors = diagnostics.errorCount;
  result.line = diagnostics.line;
  result.model = modelText(model);
  return result;
}

// Files of statements a line each, mostly, over predicates p0 ... p29 of
// arity i mod 4 and their complements, with faults mixed in at the rate
// given.
class FileGenerator {
 public:
  FileGenerator(uint32_t seed, double faults) : random_(seed), faults_(faults) {}

  std::string file() {
    std::string text;
    const bool blocks = chance(0.7);
    const int programs = blocks ? pick(1, 4) : 1;
    if (chance(0.2)) text += "% an input.\n\n";
    for (int program = 0; program < programs; ++program) {
      if (blocks) text += chance(0.8) ? "{\n" : "{ ";
      for (int statements = pick(0, 60); statements > 0; --statements) {
        statement(text);
        text += lineEnd();
      }
      if (blocks) text += chance(0.9) ? "}\n" : "} ";
      if (fault()) text += pick(0, 1) == 0 ? "}\n" : "{\n";
    }
    if (chance(0.05)) text.resize(static_cast<std::size_t>(pick(0, static_cast<int>(text.size()))));
    return text;
  }

 private:
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool fault() { return chance(faults_); }

  std::string lineEnd() {
    switch (pick(0, 9)) {
      case 0: return "\r\n";
      case 1: return "\n\n";
      case 2: return " ";
      case 3: return "  % a comment ending in a dot.\n";
      case 4: return "\n% a comment line.\n";
      case 5:
        // A block comment over lines ending in a dot: a part may start
        // inside it.
        if (chance(0.05)) return "\n%* p0.\n%* p1(a). *%\np0.\n*%\n";
        return "\n";
      default: return "\n";
    }
  }

  // Within a statement: a blank, now and then a line end.
  std::string gap() { return chance(0.08) ? "\n  " : " "; }

  std::string term(bool variables) {
    static const char* const constants[] = {"a", "b", "c", "v", "7", "\"a text\"", "12", "-3", "\"a \\\"b.\\\"\""};
    static const char* const named[] = {"X", "Y", "Z"};
    if (variables && chance(0.6)) return named[pick(0, 2)];
    if (fault()) return "_";
    // A quoted name over a line end that ends in a dot: a part may start
    // inside it.
    if (chance(0.002)) return "\"a line.\nend\"";
    return constants[pick(0, 8)];
  }

  // An atom of predicate p (negated with "-" when negated), its variables
  // from X, Y, Z when variables.
  std::string atom(int p, bool negated, bool variables) {
    std::string text = negated ? (chance(0.5) ? "-" : "~") : "";
    text += p == 29 && chance(0.5) ? "\"q 29\"" : "p" + std::to_string(p);
    if (fault() && chance(0.2)) text += "_with_a_name_of_more_than_thirty_one_bytes";
    int arity = p % 4;
    if (fault()) arity = (arity + pick(1, 3)) % 4;
    if (arity == 0) return text;
    text += '(';
    for (int at = 0; at < arity; ++at) {
      if (at > 0) text += "," + gap();
      text += term(variables);
    }
    return text + ")";
  }

  std::string anyAtom(bool variables) { return atom(pick(0, 29), chance(0.3), variables); }

  // A body atom that binds X, Y and Z: a predicate of arity 3.
  std::string binding() {
    const int p = 4 * pick(0, 6) + 3;
    std::string text = chance(0.3) ? "-" : "";
    return text + "p" + std::to_string(p) + "(X, Y, Z)";
  }

  void statement(std::string& text) {
    // A definition, now and then of a constant defined before.
    if (chance(0.003)) {
      text += std::string("#const ") + (chance(0.5) ? "a" : "b") + " = " + std::to_string(pick(-3, 3)) + ".";
      return;
    }
    if (fault()) {
      static const char* const broken[] = {"$", "p1(X", "p0 p0.", ":- .", "#x", "\"open", "_x", "p1(a) :- not."};
      text += broken[pick(0, 7)];
      return;
    }
    const int shape = pick(0, 9);
    if (shape < 3) {
      text += anyAtom(false) + ".";
    } else if (shape == 3) {
      text += ":-" + gap() + binding() + "," + gap() + "not " + anyAtom(true) + ".";
    } else {
      // A rule, safe unless a fault makes its head use a variable of its own.
      std::string head = fault() ? "p1(W)" : anyAtom(true);
      text += head + " :-" + gap() + binding();
      for (int more = pick(0, 2); more > 0; --more) {
        text += "," + gap();
        switch (pick(0, 3)) {
          case 0: text += "not " + anyAtom(true); break;
          case 1: text += "X != Y"; break;
          case 2: text += "#succ(X, Y)"; break;
          default: text += anyAtom(true); break;
        }
      }
      text += ".";
    }
  }

  std::mt19937 random_;
  double faults_;
};

class ParallelReadingTest : public testing::Test {
 protected:
  void SetUp() override {
    scratch_ = makeScratchDirectory("parallel-reading");
    ASSERT_FALSE(scratch_.root.empty());
  }
  void TearDown() override { fs::remove_all(scratch_.root); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = scratch_.work / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // The file read in parts of several sizes, with several workers, against
  // reading it in order; the parts that were merged, summed over them.
  PartCounts expectSameAsInOrder(const Inputs& run) {
    static const Reading readings[] = {
        {true, {1, 7, 1}}, {true, {2, 40, 2, 6}}, {true, {3, 90, 5}}, {true, {4, 700, 3, 12}}, {true, {4, 23, 9}}};
    PartCounts sum;
    for (bool builtins : {true, false}) {
      Inputs variant = run;
      variant.builtins = builtins;
      const Result inOrder = read(variant, Reading{});
      for (const Reading& reading : readings) {
        PartCounts counts;
        const Result parts = read(variant, reading, &counts);
        if (builtins) {
          sum.merged += counts.merged;
          sum.readInOrder += counts.readInOrder;
        }
        EXPECT_EQ(parts, inOrder) << "file:\n" << readText(run.files.back()) << "\nparts of " << reading.settings.partBytes
                                  << " bytes on " << reading.settings.workers << " threads\nin order:\n"
                                  << inOrder.messages << inOrder.model << "\nin parts:\n" << parts.messages << parts.model;
        if (parts != inOrder) return sum;
      }
    }
    return sum;
  }

  static std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ScratchDirectory scratch_;
};

TEST_F(ParallelReadingTest, WellFormedFiles) {
  FileGenerator generator(1, 0);
  PartCounts sum;
  for (int i = 0; i < 80 && !HasFailure(); ++i) {
    PartCounts counts = expectSameAsInOrder({{write("in.lp", generator.file())}});
    sum.merged += counts.merged;
    sum.readInOrder += counts.readInOrder;
  }
  // The parts went into the model as read, nearly all.
  EXPECT_GT(sum.merged, 50 * sum.readInOrder);
}

TEST_F(ParallelReadingTest, FilesWithFaults) {
  for (double faults : {0.002, 0.01, 0.05}) {
    FileGenerator generator(static_cast<uint32_t>(faults * 1000) + 2, faults);
    for (int i = 0; i < 60 && !HasFailure(); ++i) expectSameAsInOrder({{write("in.lp", generator.file())}});
  }
}

// A file read in parts after another one read in order: its names meet
// those of the first, at other arities too, and its programs follow.
TEST_F(ParallelReadingTest, FileAfterAnother) {
  FileGenerator generator(5, 0.003);
  for (int i = 0; i < 40 && !HasFailure(); ++i) {
    const std::string first = write("first.lp", generator.file());
    expectSameAsInOrder({{first, write("second.lp", generator.file())}});
  }
}

// Statements that fill a part exactly, parts that start with "{" or "}",
// a last part of blanks, a file of one statement over many lines, and
// conflicts whose two uses fall in different parts.
TEST_F(ParallelReadingTest, PartBoundaries) {
  const std::vector<std::string> files = {
      "{\np0.\n}\n{\np1(a).\n}\n{\np2(a,b).\n}\n",
      "{\np0.\np0.\np0.\n}\n\n\n\n\n\n\n\n\n\n\n\n",
      "p0.\np1(a).\np0.\np1(b).\np0.\np1(c).\n",
      "p0\n:-\np3(X,\nY,\nZ)\n.\np0.\np0.\np0.\n",
      "{ p1(a). }\n{ p1(b). }\n{ p1(c, d). }\n{ p1(e). }\n",
      "{ p1(a). }\n{ p2(a, b). }\n{ -p1(c, d). }\n{ p1(e). }\n",
      "{ -p1(a). }\n{ p2(a, b). }\n{ p1. }\n{ p1(e). }\n",
      "{ p1(X) :- p2(X, Y). }\n{ p2(a, b). }\n{ p3(X) :- p1(X). }\n{ q :- not p1(a). }\n",
      "p0.\n\"p.\nq\".\np0.\np0.\n",
      "{ p0. }\nq0.\n{ p0. }\n",
      "p0.\n{ p0. }\np0.\n",
      "{\r\np0.\r\n}\r\n{\r\np1(a).\r\n}\r\n",
      "%% only a comment.\n",
      "p0.\n%* p0.\np1(a).\n*% p0.\np0.\n",
      "{ p0. }\n%* { p0. }\n%* { p1(a). }\n*%\n{ p0. }\n*%\n{ p0. }\n",
      "p0.\np0.\n%* never closed.\np0.\np0.\n",
      "p0.\np1(a).\n#const a = 3.\np1(b).\n#const b = -1.\np0.\n#const a = 4.\np0.\n",
      "\n\n\n\n",
      "",
  };
  for (const std::string& text : files) expectSameAsInOrder({{write("in.lp", text)}});
}
}  // namespace
