/*
 * Drives a dialogue between standard input and one clingo child. The session writes the Lua script
 * to a temporary file, starts clingo on it and waits for its ready line. Each step is then
 * translated, written to clingo's input in one piece and answered in full before the next step is
 * read, so the two sides stay in lockstep. A single symbol map is handed from step to step and is
 * also used to turn clingo's answer sets back into the solver's names.
 */
#include "solver/step_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string_view>

#include "base/interrupt_forwarding.h"
#include "base/line_source.h"
#include "base/output.h"
#include "base/temporary_files.h"
#include "base/termination.h"
#include "base/write_all.h"
#include "input/diagnostics.h"
#include "model/step_text.h"
#include "solver/answer_text.h"
#include "solver/clingo_process.h"
#include "solver/clingo_text.h"
#include "solver/program_reader.h"
#include "solver/step_program.h"
#include "solver/step_script.h"

namespace {
std::string_view withoutLineEnd(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  return line;
}

// False at the end of the input before a step's last line.
bool readStep(LineSource& input, StepSections& step) {
  // The caller reuses one object for every step, so it is emptied first. The section pointer
  // starts at the rules.
  step = StepSections{};
  std::string* section = &step.rules;
  for (std::string_view line; nextLine(input, line, nullptr);) {
    if (addStepLine(step, section, withoutLineEnd(line))) return true;
  }
  // Lines read since the last complete step are dropped: runSteps leaves its loop without sending
  // them.
  return false;
}

// Appends the section's clingo text to program.
Outcome translateSection(const StepSessionSettings& settings, const std::string& text, StatementForm form,
                         unsigned step, ClingoProgram& program) {
  return translateStepSection(settings.name, settings.dialect, settings.maxInteger, text, form, step, program);
}

// The step's rejection predicates and minimality for the Lua main, in
// clingo's names: "%evo-step rejection LEVEL NAME ARITY" lines, then
// "%evo-step minimality MODE".
Outcome translateMinimality(const StepSessionSettings& settings, const StepSections& step, unsigned number,
                            ClingoProgram& program) {
  // The message is written here, so the Failure carries no text and runSteps only has to pass on
  // its status 1.
  auto refuse = [&](const std::string& what) -> Outcome {
    writeErrLine(settings.name + " -steps, step " + std::to_string(number) + ": " + what);
    return Failure{1, ""};
  };
  std::istringstream lines(step.rejections);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    unsigned level = 0, arity = 0;
    std::string name;
    // An empty line is refused too, since no field can be read from it. The line "2 rej 3" gives
    // level 2, name rej and arity 3.
    if (!(fields >> level >> name >> arity)) return refuse("a rejection is \"LEVEL NAME ARITY\".");
    program.text += std::string(stepRejectionPrefix) + std::to_string(level) + " " + clingoName(program.symbols, name) +
                    " " + std::to_string(arity) + "\n";
  }
  // The rejection lines above go out even when this step asks for no minimality, because a later
  // step's search covers the rejection atoms of every step so far.
  if (step.minimality.empty()) return std::nullopt;
  if (step.minimality != "minimal" && step.minimality != "strict") {
    return refuse("the minimality is \"minimal\" or \"strict\".");
  }
  program.text += std::string(stepMinimalityPrefix) + step.minimality + "\n";
  return std::nullopt;
}

// clingo's messages, as it wrote them, and why it ended.
void reportClingoFailure(const StepSessionSettings& settings, ClingoProcess& process) {
  // Fetched before finishClingo, so that clingo's own words come out ahead of the reason it ended.
  std::istringstream lines(clingoErrors(process));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) writeErrLine(line);
  }
  ChildEnd end = finishClingo(process);
  if (end.signal != 0) {
    writeErrLine(settings.name + ": clingo was ended by signal " + std::to_string(end.signal));
  } else {
    writeErrLine(settings.name + ": clingo failed with status " + std::to_string(end.exitStatus));
  }
}

// Reads clingo's answer to a step and writes it; the status to end with
// when the session cannot go on, else -1.
int answerStep(const StepSessionSettings& settings, ClingoProcess& process, const SymbolMap& symbols) {
  // Lines that carry none of the markers are skipped. Running out of output without a closing
  // marker means that clingo gave up on the step, which is reported below the loop.
  for (std::string_view line; nextLine(process.output, line, nullptr);) {
    std::string_view text = withoutLineEnd(line);
    if (text.starts_with(stepModelPrefix)) {
      writeOutLine(answerSetText(text.substr(stepModelPrefix.size()), symbols));
    } else if (text == stepDoneMarker) {
      writeOutLine(std::string(stepDone));
      return -1;
    } else if (text == stepInterruptedMarker) {
      writeErrLine(settings.name +
                   ": the search was not complete (time limit or interrupt); the answer sets printed are not all");
      // The Lua main ends after this marker, so the process is collected here and no further step
      // can be sent.
      finishClingo(process);
      return incompleteSearchStatus;
    }
  }
  reportClingoFailure(settings, process);
  return 1;
}

// Skips whatever clingo prints before its main runs. False means that its output ended first, so
// no step may be written.
bool waitUntilReady(ClingoProcess& process) {
  for (std::string_view line; nextLine(process.output, line, nullptr);) {
    if (withoutLineEnd(line) == stepReadyMarker) return true;
  }
  return false;
}

int runSteps(const StepSessionSettings& settings, ClingoProcess& process, int toClingo) {
  LineSource input;
  input.fd = STDIN_FILENO;
  SymbolMap symbols;
  StepSections step;
  for (unsigned number = 1; readStep(input, step); ++number) {
    ClingoProgram program;
    // The map is moved into the step's program, where the translation uses it, and moved back
    // before the failure test. The query below and answerStep read it from symbols.
    program.symbols = std::move(symbols);
    // The sections are translated in this order into one text, and the first failure keeps the
    // later ones from running.
    Outcome failure = translateSection(settings, step.rules, StatementForm::Rule, number, program);
    if (!failure) failure = translateSection(settings, step.externals, StatementForm::External, number, program);
    if (!failure) failure = translateSection(settings, step.shows, StatementForm::Show, number, program);
    if (!failure) failure = translateMinimality(settings, step, number, program);
    symbols = std::move(program.symbols);
    if (failure) return failure->status;
    // The solve line closes the step's text, so everything else must be added before it. A query
    // is appended to this same line, which is why the newline comes last.
    program.text += solveSection;
    if (!step.query.empty()) {
      // Only the first blank separates: "brave p(1)" gives the mode "brave" and the atom "p(1)",
      // while "brave" alone leaves the atom empty and is refused.
      const std::size_t blank = step.query.find(' ');
      const std::string mode = step.query.substr(0, blank);
      const std::string atom = blank == std::string::npos ? "" : step.query.substr(blank + 1);
      if ((mode != "brave" && mode != "cautious") || atom.empty()) {
        writeErrLine(settings.name + " -steps, step " + std::to_string(number) + ": a query is \"brave ATOM\" or "
                     "\"cautious ATOM\".");
        return 1;
      }
      program.text += " " + mode + " " + clingoName(symbols, atom);
    }
    program.text += '\n';
    // A write that fails is treated as a failure of clingo, so its messages and exit are reported.
    if (!writeAllToReader(toClingo, program.text)) {
      reportClingoFailure(settings, process);
      return 1;
    }
    // Reads up to the step's closing marker. Going on earlier would leave old answer sets in the
    // pipe to be taken for the next step's.
    if (int status = answerStep(settings, process, symbols); status >= 0) return status;
  }
  // The end of the input ends clingo's main.
  close(toClingo);
  ChildEnd end = finishClingo(process);
  // clingo puts its result in the exit status: 10 when a model was found, 20 when the search space
  // was exhausted, 30 for both. Multiples of ten are therefore a normal end, while its error
  // status 65 yields 1.
  return end.signal == 0 && (end.exitStatus == 0 || end.exitStatus % 10 == 0) ? 0 : 1;
}
}  // namespace

int runStepSession(const StepSessionSettings& settings) {
  const std::string script = createTemporaryFile("evo-steps-", ".lp");
  // An empty name becomes descriptor -1, so failing to create, open or write the file all lead to
  // the one message below, and the clean-up tests each resource on its own.
  int fd = script.empty() ? -1 : open(script.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0 || !writeAll(fd, stepScript())) {
    writeErrLine(settings.name + ": cannot write the session's script in " + temporaryDirectory());
    if (fd >= 0) close(fd);
    if (!script.empty()) removeTemporaryFile(script);
    return 1;
  }
  close(fd);
  std::vector<std::string> arguments = settings.arguments;
  arguments.push_back(script);
  ClingoProcess process;
  int toClingo = -1;
  if (int error = startClingoReading(process, settings.clingo, arguments, toClingo)) {
    removeTemporaryFile(script);
    writeErrLine(settings.name + ": cannot run " + settings.clingo + ": " + std::strerror(error));
    return 1;
  }
  // From here on an interrupt is passed to clingo, and answerStep learns of a search cut short
  // from the interrupted marker.
  forwardInterruptsTo(process.child.pid);
  // clingo has read the script once its main runs.
  bool ready = waitUntilReady(process);
  removeTemporaryFile(script);
  int status = 1;
  if (!ready) {
    // Closed before the report, which waits for clingo's end: a main still reading its input then
    // sees the end of it.
    close(toClingo);
    reportClingoFailure(settings, process);
  } else {
    status = runSteps(settings, process, toClingo);
  }
  stopForwardingInterrupts();
  return status;
}
