/*
 * Carries the run from reading the inputs through rewriting to evaluation and the end of the
 * process. The stages hand each other no results as arguments: they meet in shared tables and
 * options, so they must be called in the order readInputs, rewriteAndReport, evaluateAndFinish.
 * The last one ends the run itself through terminateRun.
 */
#include "driver/run_sequence.h"

#include <fcntl.h>
#include <unistd.h>

#include "driver/options.h"
#include "driver/output.h"
#include "driver/termination.h"
#include "input/diagnostics.h"
#include "input/lexer.h"
#include "input/parse_input.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/generated_names.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/update_rewriting.h"
#include "backend/evaluator.h"
#include "backend/program_file.h"

void readInputs(int argc, char** argv, int firstFile) {
  Lexer lexer;
  for (int index = firstFile; index < argc; ++index) {
    currentFileName = argv[index];
    currentLine = 0;
    int fd = open(argv[index], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      reportInputError("can't open input");
      // One unopened file does not stop the loop, so problems in the later files are still
      // reported in the same run.
      continue;
    }
    if (options.verbose) writeOutLine("Reading \"" + currentFileName + "\"");
    currentLine = 1;
    startLexer(lexer, fd, "\"" + currentFileName + "\"");
    parseInput(lexer);
    close(fd);
  }
  // Checked once after all files, and before standard input is touched, so a run with errors in
  // its files never waits for input there.
  if (errorCount != 0) {
    writeErrLine("Aborting due to parser errors.");
    terminateRun(1);
  }
  if (options.readStdin) {
    currentFileName.clear();
    currentLine = 1;
    startLexer(lexer, STDIN_FILENO, "standard input");
    parseInput(lexer);
  }
}

namespace {
// Built-in predicates sit in the same table and are taken off the count: 12 entries with 3 built
// in are reported as 9.
void writeStatistics() {
  std::string line = "The rewritten program consits of " + std::to_string(count(constants)) + " constants, " +
                     std::to_string(count(predicates) - builtinCount) + " predicates, " +
                     std::to_string(rewrittenRules.size()) + " rules, and " +
                     std::to_string(rewrittenConstraints.size()) + " constraints";
  if (!options.minimal && !options.strict) {
    writeOutLine(line + ".");
  } else if (options.integral) {
    writeOutLine(line + " plus " + std::to_string(globalMinimalityRules.size()) + " minimality rules and " +
                 std::to_string(globalMinimalityConstraints.size()) + " minimality constraints.");
  } else {
    writeOutLine(line + ". ");
    writeOutLine(std::to_string(globalMinimalityRules.size()) + " global minimality rules and " +
                 std::to_string(globalMinimalityConstraints.size()) +
                 " global minimality constraints are used for testing candidates.");
  }
}

void listNames(std::string& text, std::string_view heading, const std::vector<const std::string*>& names) {
  text += heading;
  printNames(text, namesInOrder(names), ", ");
  text += "\n\n";
}

void listRules(std::string& text, std::string_view heading, const std::vector<Rule>& rules) {
  text += heading;
  text += '\n';
  printRules(text, rules, "\n");
  text += "\n\n";
}

void listConstraints(std::string& text, std::string_view heading, const std::vector<Constraint>& constraints,
                     std::string_view after) {
  text += heading;
  text += '\n';
  printConstraints(text, constraints, "\n");
  text += after;
}

// Builds all sections in one string, so they reach standard error in one write.
void writeListings() {
  const bool minimality = options.minimal || options.strict;
  std::string text = "\n";
  listNames(text, "The following constants have been introduced: ", constants.names);
  listNames(text, "The following predicates have been introduced: ", predicates.names);
  listNames(text, "The following update predicates have been introduced: ", updatePredicates.names);
  if (minimality) {
    listNames(text, "The following minimality predicates have been introduced: ", minimalityPredicates.names);
  }
  listRules(text, "The following rules have been introduced: ", rewrittenRules);
  listConstraints(text, "The following constraints have been introduced: ", rewrittenConstraints, "\n\n\n");
  if (minimality) {
    listRules(text, "The following (global/integral) minimality rules have been introduced: ",
              globalMinimalityRules);
    listConstraints(text, "The following (global/integral) minimality constraints have been introduced: ",
                    globalMinimalityConstraints, "\n\n");
  }
  writeErr(text);
}
}  // namespace

// An empty update sequence skips the rewriting but not the reports, which then describe the tables
// as they stand.
void rewriteAndReport() {
  if (!updateSequence.programs.empty()) {
    if (options.verbose) writeOutLine("Rewriting updates ...");
    rewriteUpdateSequence(updateSequence);
  }
  if (options.verbose) writeStatistics();
  if (options.debug) writeListings();
}

void evaluateAndFinish() {
  // Comes before writeProgram, which takes the file's name from the options; a program file to be
  // kept already has its name.
  if (!options.keepProgramFile) chooseProgramFile();
  writeProgram(options.programFile, options.integral, nullptr);
  int status = 0;
  // The verdict before any answer set is seen: false for -brave, which needs a witness to become
  // true, and true for -cautious, which needs one to become false.
  bool result = !options.brave;
  std::string witness;
  if (!options.evaluatorPath.empty()) {
    bool answerSeen = false;
    status = runEvaluator(options.evaluatorPath, options.evaluatorOptions, options.programFile, answerSeen, result,
                          witness);
  } else if (!options.keepProgramFile) {
    // No evaluation program is going to read the file, so the temporary one is removed here; a
    // kept file stays.
    removeTemporaryFile(options.programFile);
  }
  if (options.brave || options.cautious) {
    writeOutLine(result ? "true." : "false.");
    // Only a true brave or a false cautious verdict rests on a single answer set that can be
    // shown; the opposite verdicts have no witness.
    if ((options.brave && result) || (options.cautious && !result)) writeOutLine(witness);
  }
  if (options.verbose) writeOutLine("");
  // Without an evaluation program the status is still 0.
  terminateRun(status);
}
