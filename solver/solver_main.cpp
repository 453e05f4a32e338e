#include "solver/solver_main.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "base/interrupt_forwarding.h"
#include "base/output.h"
#include "base/temporary_files.h"
#include "base/termination.h"
#include "input/diagnostics.h"
#include "solver/clingo_output.h"
#include "solver/clingo_process.h"
#include "solver/clingo_text.h"
#include "solver/minimal_script.h"
#include "solver/program_reader.h"
#include "solver/rejection_file.h"
#include "solver/rule_quote.h"
#include "solver/step_session.h"

#ifndef EVO_VERSION
// Used when the build does not define a version itself.
#define EVO_VERSION "dev"
#endif

namespace {
// Which answer sets are printed: None stands for no minimality test, so that each one clingo
// reports is printed.
enum class Minimality { None, Minimal, Strict };

struct SolverOptions {
  std::string name;
  Minimality minimality = Minimality::None;
  std::string rejectionFile;  // with -min= or -strict=
  long long answerLimit = 0;  // 0: all
  std::optional<long long> maxInteger;
  bool stats = false;
  std::string clingo = "clingo";
  std::vector<std::string> clingoOptions;  // passed on unchanged
  bool ownHeuristic = false;               // a --heuristic among them
  std::string file;
  // -steps: a session of steps on standard input, no FILE. It is evo's
  // protocol with its solver, documented in the manual, not in the usage.
  bool steps = false;
};

std::string usageText(const std::string& name) {
  return "usage: " + name +
         " [options] FILE\n"
         "  -n=K        print at most K answer sets (0, the default, prints all)\n"
         "  -N=K        integers range over 0 to K (#int, #succ, arithmetic)\n"
         "  -stats      print a summary after the answer sets\n"
         "  -silent     accepted; nothing but answer sets is printed anyway\n"
         "  -clingo=P   run clingo from P instead of from PATH\n"
         "  -min=REJ    print only the minimal answer sets; REJ names the rejection\n"
         "              predicates, one line each: LEVEL ARITY NAME (LEVEL 0 is the\n"
         "              oldest update program; every atom of NAME/ARITY is a rejection)\n"
         "  -strict=REJ print only the strictly minimal answer sets, comparing the\n"
         "              rejections level by level from the newest (wins over -min=)\n"
         "  --help      print this text and exit\n"
         "  --version   print the versions of this program and of clingo and exit\n"
         "  --option    one of clingo's long options, passed on as it is: a time limit\n"
         "              (--time-limit=60), a seed, a configuration, ...; not those that\n"
         "              change what clingo prints or which models it reports\n"
         "  -t N        clingo's threads (also -t N,MODE, -t=N), passed on\n"
         "A search that a time limit or an interrupt ends keeps the answer sets printed\n"
         "and ends with status 3.\n";
}

[[noreturn]] void usage(const std::string& name) {
  writeErr(usageText(name));
  exitProcess(1);
}

// A clingo that gives no version is reported as not found, yet the status is still 0.
[[noreturn]] void printVersion(const SolverOptions& options) {
  std::string clingo = clingoVersion(options.clingo);
  writeOut(options.name + " " + EVO_VERSION + "\n" + (clingo.empty() ? "clingo not found" : clingo) + "\n");
  exitProcess(0);
}

// Takes the text only as a whole: "", "5x", "-1" and a number too large for long long give
// nothing.
std::optional<long long> wholeNumber(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// Options after which the solver could not read clingo's answers, or
// would report other models; matched also by an abbreviation, as clingo
// takes one.
bool refusedClingoOption(std::string_view argument) {
  // Cuts off the leading "--" and anything from "=" on: "--outf=1" has its "=" at 6, so four
  // characters, "outf", remain. Without a "=" the count is huge and the name runs to the end.
  std::string_view name = argument.substr(2, argument.find('=') - 2);
  if (name.size() < 3) return false;
  for (std::string_view refused : {"outf", "quiet", "verbose", "text", "mode", "pre", "enum-mode", "models"}) {
    // The given name must be a beginning of the refused one, not the reverse: "--verb" matches
    // "verbose", "--textual" does not match "text".
    if (refused.starts_with(name)) return true;
  }
  return false;
}

// Whether the user's clingo options hold the long option name, also
// abbreviated, as clingo takes it.
bool givesClingoOption(const SolverOptions& options, std::string_view name) {
  for (std::string_view argument : options.clingoOptions) {
    if (!argument.starts_with("--")) continue;
    std::string_view given = argument.substr(2, argument.find('=') - 2);
    if (!given.empty() && name.starts_with(given)) return true;
  }
  return false;
}

SolverOptions parseOptions(int argc, char** argv) {
  SolverOptions options;
  std::string path = argc > 0 ? argv[0] : "evo-solver";
  options.name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  int index = 1;
  bool version = false;
  for (; index < argc; ++index) {
    std::string_view argument = argv[index];
    if (argument.empty() || argument[0] != '-') break;
    if (argument == "--help") {
      writeOut(usageText(options.name));
      exitProcess(0);
    } else if (argument == "--version") {
      version = true;  // after the scan, so that -clingo= counts wherever it is
    } else if (argument.starts_with("-n=")) {
      auto value = wholeNumber(argument.substr(3));
      if (!value) usage(options.name);
      options.answerLimit = *value;
    } else if (argument.starts_with("-N=")) {
      options.maxInteger = wholeNumber(argument.substr(3));
      if (!options.maxInteger) usage(options.name);
    } else if (argument.starts_with("-clingo=") && argument.size() > 8) {
      options.clingo = argument.substr(8);
    } else if ((argument.starts_with("-min=") && argument.size() > 5) ||
               (argument.starts_with("-strict=") && argument.size() > 8)) {
      bool strict = argument[1] == 's';
      if (strict || options.minimality != Minimality::Strict) {
        options.minimality = strict ? Minimality::Strict : Minimality::Minimal;
        options.rejectionFile = argument.substr(strict ? 8 : 5);
      }
    } else if (argument.starts_with("--") && argument.size() > 2) {
      if (refusedClingoOption(argument)) {
        writeErrLine(options.name + ": " + std::string(argument) +
                     " cannot be passed to clingo: the solver reads clingo's answer sets itself");
        exitProcess(1);
      }
      options.ownHeuristic |= argument.starts_with("--heu");
      options.clingoOptions.emplace_back(argument);
    } else if (argument == "-t" && index + 1 < argc) {
      options.clingoOptions.emplace_back(argument);
      options.clingoOptions.emplace_back(argv[++index]);
    } else if (argument.starts_with("-t=")) {
      // The form of our own options; through evo's -o= it needs no blank.
      options.clingoOptions.emplace_back("-t");
      options.clingoOptions.emplace_back(argument.substr(3));
    } else if (argument == "-steps") {
      options.steps = true;
    } else if (argument == "-stats") {
      options.stats = true;
    } else if (argument != "-silent") {
      usage(options.name);
    }
  }
  if (version) printVersion(options);
  if (options.steps) {
    // The steps name no rejection file: minimality is not a step's.
    if (index != argc || options.minimality != Minimality::None) usage(options.name);
    return options;
  }
  if (index + 1 != argc) usage(options.name);
  options.file = argv[index];
  return options;
}

// Returns only on success; a file that cannot be opened or read ends the process with status 1.
std::string readWholeFile(const SolverOptions& options, const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    writeErrLine(options.name + ": cannot open " + path + ": " + std::strerror(errno));
    exitProcess(1);
  }
  std::string text;
  char block[1 << 16];
  ssize_t got;
  while ((got = read(fd, block, sizeof block)) != 0) {
    // A signal that interrupts the read is no error, and the same read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      writeErrLine(options.name + ": cannot read " + path + ": " + std::strerror(errno));
      exitProcess(1);
    }
    text.append(block, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

// clingo's messages name "-:LINE:COLUMN"; they are shown with the line of
// the user's file.
bool reportClingoErrors(const std::string& errors, const ClingoProgram& program, const SolverOptions& options) {
  // Group 1 is the line and group 4 the message, with an optional range end between them:
  // "-:3:1-5: error: x" gives "3" and "error: x". Static, so the expression is built once.
  static const std::regex located("^-:([0-9]+):[0-9]+(-[0-9]+(:[0-9]+)?)?: (.*)$");
  std::istringstream lines(errors);
  std::string line;
  bool reported = false;
  unsigned quotedLine = 0;
  while (std::getline(lines, line)) {
    std::smatch match;
    if (!std::regex_match(line, match, located)) continue;
    unsigned long clingoLine = std::stoul(match[1]);
    unsigned source = clingoLine >= 1 && clingoLine <= program.sourceLines.size() ? program.sourceLines[clingoLine - 1] : 0;
    // clingo's follow-up lines (notes) are about the rule quoted just before.
    std::string quote = reported && source == quotedLine ? std::string() : quotedRule(options.file, source);
    quotedLine = source;
    writeErrLine(options.file + ": line " + std::to_string(source) + ": " + match[4].str() + quote);
    reported = true;
  }
  return reported;
}

// The rejection predicates named in clingo's terms; a malformed file ends
// the process with status 1.
std::vector<RejectionPredicate> readRejections(const SolverOptions& options, SymbolMap& symbols) {
  std::vector<RejectionPredicate> predicates;
  RejectionFileError error;
  if (!parseRejectionFile(readWholeFile(options, options.rejectionFile), predicates, error)) {
    Diagnostics diagnostics;
    diagnostics.fileName = options.rejectionFile;
    diagnostics.line = error.line;
    reportInputError(diagnostics, error.message);
    exitProcess(1);
  }
  // The names are put through the same symbols as the program's, so the script and the program
  // text speak of the same predicates. This is why the translation has to come first.
  for (auto& predicate : predicates) predicate.name = clingoName(symbols, predicate.name);
  return predicates;
}

// Whether clingo reported no error but the stop of its solving threads.
bool onlyStoppedBySignal(const std::string& errors) {
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("*** ERROR") && line != "*** ERROR: (clingo): solving stopped by signal") return false;
  }
  return true;
}

// clingo's own messages about its options and its state.
bool reportClingoMessages(const std::string& errors) {
  std::istringstream lines(errors);
  bool reported = false;
  for (std::string line; std::getline(lines, line);) {
    // Other lines of the error output are dropped here; the return value tells the caller whether
    // anything was shown.
    if (!line.starts_with("*** ERROR")) continue;
    writeErrLine(line);
    reported = true;
  }
  return reported;
}
}  // namespace

int solverMain(int argc, char** argv, Dialect dialect) {
  // A signal that ends the solver (a reader that closed its output among
  // them) ends clingo with it.
  installSignalCleanup();
  SolverOptions options = parseOptions(argc, argv);
  if (options.steps) {
    StepSessionSettings settings{options.name, dialect, options.clingo, {"--warn=none", "--outf=3"},
                                 options.maxInteger};
    settings.arguments.push_back("-n");
    settings.arguments.push_back(std::to_string(options.answerLimit));
    settings.arguments.insert(settings.arguments.end(), options.clingoOptions.begin(), options.clingoOptions.end());
    exitProcess(runStepSession(settings));
  }
  std::string text = readWholeFile(options, options.file);
  Diagnostics diagnostics;
  diagnostics.fileName = options.file;
  if (stripFrame(text, dialect, diagnostics)) exitProcess(1);
  std::vector<ProgramPiece> pieces;
  if (readSolverPieces(text, dialect, diagnostics, pieces)) exitProcess(1);
  ClingoProgram program;
  program.text.reserve(text.size());
  if (translatePieces(pieces, options.maxInteger, diagnostics, program)) exitProcess(1);
  // clingo runs beside this process: keep only what reading its answers
  // needs.
  std::vector<ProgramPiece>().swap(pieces);
  text.clear();
  text.shrink_to_fit();
  malloc_trim(0);
  std::vector<std::string> arguments = {"--warn=none", "-n", std::to_string(options.answerLimit)};
  if (options.minimality != Minimality::None) {
    auto predicates = readRejections(options, program.symbols);
    program.text += minimalityScript(predicates, options.minimality == Minimality::Strict, options.answerLimit);
    arguments = {"--warn=none"};
    // Another heuristic only slows the search down; the loop stays exact.
    if (!options.ownHeuristic) arguments.emplace_back("--heuristic=Domain");
  }
  // clingo's teardown of a large ground program is of no use to anyone: 10^5
  // facts end 0.02-0.03 s sooner without it, 10^6 facts 0.3 s (of 0.29 s and
  // 3.3 s). clingo refuses the option twice, so not when the user gave it.
  if (!givesClingoOption(options, "fast-exit")) arguments.emplace_back("--fast-exit");
  arguments.insert(arguments.end(), options.clingoOptions.begin(), options.clingoOptions.end());

  ClingoProcess process;
  if (int error = startClingo(process, options.clingo, arguments, program.text)) {
    writeErrLine(options.name + ": " +
                 (process.noTemporaryFile ? "cannot make a temporary file in " + temporaryDirectory()
                                          : "cannot run " + options.clingo) +
                 ": " + std::strerror(error));
    exitProcess(1);
  }
  registerChildProcess(process.child.pid);
  // clingo ends its search gracefully on SIGINT; the solver passes the
  // signal on when it alone got it and reads what clingo still prints.
  forwardInterruptsTo(process.child.pid);
  program.text.clear();
  program.text.shrink_to_fit();
  malloc_trim(0);

  unsigned long answerSets = 0;
  ClingoOutput output = clingoOutputOf(options.minimality != Minimality::None);
  for (std::string_view outputLine; nextLine(process.output, outputLine, nullptr);) {
    if (outputLine.ends_with('\n')) outputLine.remove_suffix(1);
    if (std::optional<std::string> answerSet = readClingoLine(output, outputLine, program.symbols)) {
      writeOutLine(*answerSet);
      ++answerSets;
      // What clingo finds next could not be written either.
      if (standardOutputError() != 0) {
        endChild(process.child);
        finishClingo(process);
        exitProcess(1);
      }
    }
  }
  bool interrupted = output.interrupted;
  const bool stopSummary = output.stopSummary;
  ChildEnd end = finishClingo(process);
  forgetChildProcess(process.child.pid);
  stopForwardingInterrupts();

  // clingo's status: 10, 20 or 30 when the search ended, plus 1 when it was
  // interrupted, 65 for its errors, which it explains. With several threads
  // a time limit or an interrupt also stops the threads "by signal", which
  // clingo reports as an error of its own (status 65 plus 10 or 20); its
  // summary still says why the search ended. A clingo that ends without that
  // summary failed, whatever its status.
  int code = end.signal == 0 ? end.exitStatus : -1;
  bool ended = code == 10 || code == 20 || code == 30;
  std::string errors = ended ? std::string() : clingoErrors(process);
  interrupted |= stopSummary && !ended && end.signal == 0 && onlyStoppedBySignal(errors);
  bool solved = ended || interrupted;
  if (!solved) {
    bool reported = reportClingoErrors(errors, program, options);
    if (!reported) reported = reportClingoMessages(errors);
    if (end.signal != 0) {
      writeErrLine(options.name + ": clingo was ended by signal " + std::to_string(end.signal));
    } else if (!reported) {
      writeErrLine(options.name + ": clingo failed with status " + std::to_string(end.exitStatus));
    }
    exitProcess(1);
  }
  if (options.stats) writeOutLine("Models: " + std::to_string(answerSets));
  if (interrupted) {
    writeErrLine(options.name + ": the search was not complete (time limit or interrupt); the answer sets printed are "
                                "not all");
    exitProcess(incompleteSearchStatus);
  }
  exitProcess(0);
}
