/*
 * Turns the text of one step into clingo's language. addStepLine sorts the lines into a
 * StepSections, steered by a section pointer that its caller owns and header lines move.
 * translateStepSection reads one section's statements and appends them to a ClingoProgram.
 * translateWholeStep joins the two for a single run, with all sections in one program and the
 * query as a constraint at its end.
 */
#include "solver/step_program.h"

#include <vector>

#include "input/diagnostics.h"
#include "model/step_text.h"
#include "solver/program_reader.h"

// section must point at a string before the first call, since lines ahead of any header are
// appended there.
bool addStepLine(StepSections& step, std::string*& section, std::string_view line) {
  if (line == solveSection) return true;
  if (line.starts_with(solveSection) && line.size() > solveSection.size() && line[solveSection.size()] == ' ') {
    step.query = line.substr(solveSection.size() + 1);
    return true;
  }
  if (line == externalSection) {
    section = &step.externals;
  } else if (line == showSection) {
    section = &step.shows;
  } else if (line == rejectionSection) {
    section = &step.rejections;
  } else if (line.starts_with(minimalityLine) && line.size() > minimalityLine.size() + 1) {
    step.minimality = line.substr(minimalityLine.size() + 1);
  } else {
    section->append(line);
    section->push_back('\n');
  }
  return false;
}

Outcome translateStepSection(const std::string& name, Dialect dialect, std::optional<long long> maxInteger,
                             const std::string& text, StatementForm form, unsigned step, ClingoProgram& program) {
  // No file name: the reader would quote the rule from a file of that name.
  Diagnostics diagnostics;
  diagnostics.reportingProgram = name + " -steps, step " + std::to_string(step);
  std::vector<SolverStatement> statements;
  if (Outcome failure = readSolverProgram(text, dialect, diagnostics, statements)) return failure;
  return translateToClingo(statements, maxInteger, diagnostics, program, form);
}

Outcome translateWholeStep(const std::string& name, Dialect dialect, std::optional<long long> maxInteger,
                           std::string_view text, long long answerLimit, StepRun& run) {
  StepSections step;
  std::string* section = &step.rules;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a line end gives npos; end + 1 would wrap to 0 and remove nothing, so
    // the loop would read that line again.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (addStepLine(step, section, line)) break;
  }
  if (!step.minimality.empty()) return Failure{1, name + ": minimal answer sets are not a whole step's."};
  ClingoProgram& program = run.program;
  Outcome failure = translateStepSection(name, dialect, maxInteger, step.rules, StatementForm::Rule, 1, program);
  if (!failure) failure = translateStepSection(name, dialect, maxInteger, step.externals, StatementForm::External, 1, program);
  if (!failure) failure = translateStepSection(name, dialect, maxInteger, step.shows, StatementForm::Show, 1, program);
  if (failure) return failure;
  // clingo prints every atom unless told otherwise; -steps prints the shown
  // symbols only.
  program.text += "#show.\n";
  // sourceLines has one entry for each line of program.text, so a line added here needs its own; 0
  // means no line of the input.
  program.sourceLines.push_back(0);
  run.answerLimit = answerLimit;
  if (!step.query.empty()) {
    // One solve under the goal's assumption, as -steps makes it: the first
    // answer set that holds (brave) or lacks (cautious) it is the witness.
    const std::size_t blank = step.query.find(' ');
    const std::string mode = step.query.substr(0, blank);
    // Without a blank, the whole query becomes the mode, so "brave" alone passes the first test
    // and fails only the second.
    if ((mode != "brave" && mode != "cautious") || blank == std::string::npos) {
      return Failure{1, name + " -steps, step 1: a query is \"brave ATOM\" or \"cautious ATOM\"."};
    }
    const std::string atom = clingoName(program.symbols, step.query.substr(blank + 1));
    // With a as the atom, brave adds ":- not a.", which leaves the answer sets that hold a;
    // cautious adds ":- a.", which leaves those that lack it.
    program.text += (mode == "brave" ? ":- not " : ":- ") + atom + ".\n";
    program.sourceLines.push_back(0);
    run.answerLimit = 1;
  }
  return std::nullopt;
}
