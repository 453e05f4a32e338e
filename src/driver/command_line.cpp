/*
 * Turns argv into the global options and checks that a brave or cautious request can be answered.
 * parseCommandLine looks each argument up in a table whose rows carry the function that stores the
 * value, and hands back the index where the file names begin. Help, version and refused options
 * end the process from inside the scan. checkReasoningOptions is a separate, later step: it needs
 * the finished options, because goal, solver path and solver type may come in any order, and it
 * normalises the goal it has accepted.
 */
#include "driver/command_line.h"

#include <charconv>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/child_process.h"
#include "base/output.h"
#include "base/termination.h"
#include "driver/build_info.h"
#include "driver/options.h"

namespace {
// Declared ahead because rejectOption needs it; the definition sits in a later block of the same
// unnamed namespace.
void printUsage(std::FILE* stream);

enum class OptionKind { Exact, Prefix };

struct OptionRow {
  const char* text;
  OptionKind kind;
  void (*apply)(std::string_view value);
};

// An option with nothing after its equals sign keeps the earlier or default value.
void setIfGiven(std::string& field, std::string_view value) {
  if (!value.empty()) field = value;
}

// Being noreturn, it lets the value checks go on without an else: past the call the value is known
// to be acceptable.
[[noreturn]] void rejectOption() {
  printBanner(stdout);
  printUsage(stderr);
  exitProcess(255);
}

// A limit that is not a whole number is refused like an unknown option.
void applyAnswerLimit(std::string_view value) {
  unsigned long limit = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), limit);
  // The end must be compared because from_chars stops quietly at the x of 12x; a number too big
  // for unsigned long comes back as an error. An unsigned target takes no minus sign, so -n=-1 is
  // refused too.
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) rejectOption();
  options.answerLimit = limit;
}

// "clingo" or, for the usual statuses, "evo"; anything else is refused.
void applyExitCodes(std::string_view value) {
  if (value != "clingo" && value != "evo") rejectOption();
  options.clingoExitCodes = value == "clingo";
}

// Compared in this order; the first row that matches applies.
const OptionRow optionTable[] = {
    {"-f=", OptionKind::Prefix,
     [](std::string_view v) {
       if (v.empty()) return;
       options.programFile = v;
       options.keepProgramFile = true;
     }},
    {"-FB=", OptionKind::Prefix,
     [](std::string_view v) {
       // The mode is switched on even when the goal is empty. -FB= and -FC= share one goal field,
       // and giving both is refused later, in checkReasoningOptions.
       options.brave = true;
       setIfGiven(options.goal, v);
     }},
    {"-FC=", OptionKind::Prefix,
     [](std::string_view v) {
       options.cautious = true;
       setIfGiven(options.goal, v);
     }},
    {"-integral", OptionKind::Exact, [](std::string_view) { options.integral = true; }},
    {"-min", OptionKind::Exact, [](std::string_view) { options.minimal = true; }},
    {"-o=", OptionKind::Prefix, [](std::string_view v) { setIfGiven(options.evaluatorOptions, v); }},
    {"-O=", OptionKind::Prefix,
     [](std::string_view v) {
       // Any other word, the empty one included, selects Plain instead of being refused.
       options.rewriteMode = v == "succint" || v == "succinct" ? RewriteMode::Succinct
                             : v == "lean"                       ? RewriteMode::Lean
                                                                 : RewriteMode::Plain;
     }},
    {"-P=", OptionKind::Prefix,
     [](std::string_view v) {
       // An unrecognised type is stored as Unknown rather than refused; checkReasoningOptions
       // objects to it for a brave or cautious run.
       options.evaluatorType = v == "tarn"    ? EvaluatorType::Tarn
                               : v == "brook" ? EvaluatorType::Brook
                                              : EvaluatorType::Unknown;
     }},
    {"-p=", OptionKind::Prefix, [](std::string_view v) { setIfGiven(options.evaluatorPath, v); }},
    {"-v", OptionKind::Exact, [](std::string_view) { options.verbose = true; }},
    {"-debug", OptionKind::Exact, [](std::string_view) { options.debug = true; }},
    {"-silent", OptionKind::Exact, [](std::string_view) { options.silent = true; }},
    {"-stats", OptionKind::Exact, [](std::string_view) {}},
    {"-stdin", OptionKind::Exact, [](std::string_view) { options.readStdin = true; }},
    {"-strict", OptionKind::Exact, [](std::string_view) { options.strict = true; }},
    {"-wait", OptionKind::Exact, [](std::string_view) { options.waitForReturn = true; }},
    {"-n=", OptionKind::Prefix, applyAnswerLimit},
    {"-candidates", OptionKind::Exact, [](std::string_view) { options.forceCandidates = true; }},
    {"-json", OptionKind::Exact, [](std::string_view) { options.json = true; }},
    {"-explain", OptionKind::Exact, [](std::string_view) { options.explain = true; }},
    {"-exit-codes=", OptionKind::Prefix, applyExitCodes},
};

// The options that the usage text does not list, shown by --help after it.
// Every new option gets its line here.
struct HelpRow {
  const char* option;
  const char* text;
};

// Text only: a row here makes nothing parse. --help and --version have no row in optionTable
// because parseCommandLine compares them itself.
const HelpRow furtherOptions[] = {
    {"-candidates", "With -min or -strict, test the candidates one by one."},
    {"-debug", "List everything the rewriting introduces on stderr."},
    {"-exit-codes=clingo", "End with 10, 20 or 30 as clingo does when the search ran."},
    {"-explain", "After each answer set, its rejected rules and what rejected them."},
    {"-integral", "With -min or -strict, decide minimality in one solver run."},
    {"-json", "Write one JSON document (clingo's --outf=2 shape) on stdout."},
    {"-n=<k>", "Stop after <k> reported answer sets (0 means all)."},
    {"-O=lean", "Rewrite only what newer rules can reject (large inputs)."},
    {"-stats", "Accepted; changes nothing."},
    {"--help", "Print this text and exit."},
    {"--version", "Print the versions of evo and of clingo and exit."},
};

const OptionRow* matchingRow(std::string_view argument) {
  for (const auto& row : optionTable) {
    std::string_view text = row.text;
    // An exact row must equal the whole argument, so -v does not swallow -verbose, while -n=
    // matches -n=5 and leaves the 5 for apply.
    if (row.kind == OptionKind::Exact ? argument == text : argument.starts_with(text)) return &row;
  }
  return nullptr;
}

bool isHelpOption(std::string_view argument) { return argument == "-help" || argument == "-h"; }

[[noreturn]] void printLongHelp() {
  printUsage(stdout);
  std::string text = "Further options:\n";
  for (const auto& row : furtherOptions) {
    std::string option = row.option;
    // Lines the descriptions up with those of the usage text, keeping at least one blank: -json
    // grows from 5 to 13 characters, -exit-codes=clingo from 18 to 19.
    option.resize(std::max<std::size_t>(option.size() + 1, 13), ' ');
    text += option + row.text + "\n";
  }
  text += "\n";
  writeOut(text);
  exitProcess(0);
}

[[noreturn]] void printVersion() {
  ChildLaunch launch;
  launch.program = "clingo";
  launch.arguments = {"clingo", "--version"};
  std::string clingo = firstOutputLine(launch);
  writeOut(std::string("evo ") + buildTag + "\n" + (clingo.empty() ? "clingo not found" : clingo) + "\n");
  exitProcess(0);
}

// Compares ranges instead of calling isalnum, so the locale has no say and bytes outside ASCII do
// not count.
bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The goal without the blanks that follow a comma outside double quotes.
std::string withoutBlanksAfterCommas(std::string_view goal) {
  std::string text;
  bool quoted = false;
  for (std::size_t at = 0; at < goal.size(); ++at) {
    char c = goal[at];
    text += c;
    // Quotes are tracked so that string contents survive: p(a, "x, y") becomes p(a,"x, y").
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      while (at + 1 < goal.size() && isBlank(goal[at + 1])) ++at;
    }
  }
  return text;
}

// An argument written as a variable (upper-case initial or "_") could never
// match an atom of an answer set.
bool hasVariableArgument(std::string_view goal) {
  std::size_t open = goal.find('(');
  if (open == std::string_view::npos) return false;
  bool quoted = false;
  // Set only for the character right after the bracket or an unquoted comma, so p(a,X) is caught
  // but p(aX) and p("X") are not. A blank after a comma would use up the flag, which is why
  // isValidGoal strips those first.
  bool argumentStart = true;
  for (std::size_t at = open + 1; at < goal.size(); ++at) {
    char c = goal[at];
    if (argumentStart && !quoted && ((c >= 'A' && c <= 'Z') || c == '_')) return true;
    argumentStart = false;
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) argumentStart = true;
  }
  return false;
}
}  // namespace

// Looks up without applying, so -n=abc counts as an option here although parseCommandLine would
// refuse its value.
bool isOptionName(std::string_view argument) {
  return matchingRow(argument) != nullptr || isHelpOption(argument) || argument == "--" || argument == "--help" ||
         argument == "--version";
}

int parseCommandLine(int argc, char** argv) {
  // Set before the scan, since the usage text printed on a refusal contains it.
  options.programName = argc > 0 ? argv[0] : "evo";
  int index = 1;
  while (index < argc) {
    std::string_view argument = argv[index];
    // The first argument that is empty or lacks a dash ends the options; what follows it counts as
    // a file name, even -v.
    if (argument.empty() || argument[0] != '-') break;
    // Skips the marker itself, so a file name may begin with a dash; the result equals argc when
    // nothing follows.
    if (argument == "--") return index + 1;
    if (argument == "--help") printLongHelp();
    if (argument == "--version") printVersion();
    const OptionRow* matched = matchingRow(argument);
    if (matched != nullptr) {
      std::string_view text = matched->text;
      // Applied in argument order, so a later non-empty -p= replaces an earlier one.
      matched->apply(matched->kind == OptionKind::Prefix ? argument.substr(text.size()) : std::string_view{});
    } else if (isHelpOption(argument)) {
      printBanner(stdout);
      printUsage(stdout);
      exitProcess(0);
    } else {
      printBanner(stdout);
      writeErrLine("evo: unknown option \"" + std::string(argument) + "\"");
      printUsage(stderr);
      exitProcess(255);
    }
    ++index;
  }
  return index;
}

void printBanner(std::FILE* stream) {
  std::string banner = "evo [build ";
  banner += buildTag;
  banner += "/";
  banner += buildDate();
  banner += "   ";
  banner += compilerIdentification;
  banner += "]\n\n";
  std::fputs(banner.c_str(), stream);
  std::fflush(stream);
}

namespace {
void printUsage(std::FILE* stream) {
  std::string text = "usage:  " + options.programName + " {OPTIONS} [filename [filename [...]]]\n";
  text +=
      "\n"
      "Options:\n"
      "-f=<file>    Store rewritten update program in <file>.\n"
      "-FB=<goal>   Brave reasoning for <goal>.\n"
      "-FC=<goal>   Cautious reasoning for <goal>.\n"
      "-min         Compute minimal updates.\n"
      "-o=<opts>    Pass <opts> as options to evaluation program.\n"
      "-O=<opt>     Rewrite using optimization <opt>.\n"
      "-P=<type>    Produce output for evaluation program of <type>.\n"
      "-p=<prog>    Path to evaluation program <prog>.\n"
      "-silent      Suppress the startup banner and blank lines.\n"
      "-stdin       Also read input from stdin.\n"
      "-strict      Compute strict minimal updates.\n"
      "-v           Be a bit more verbose than usual.\n"
      "-wait        Before terminating, wait until Return is pressed.\n"
      "\n"
      "Default options: -O=succint -P=tarn\n"
      "\n";
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}
}  // namespace

namespace {
// The goal syntax of a plain atom: a name, optionally followed by a
// parenthesised list of names and double-quoted strings.
bool followsGoalSyntax(std::string s) {
  if (s.empty()) return false;
  bool valid = true;
  std::size_t open = s.find('(');
  if (open != std::string::npos) {
    if (open == 0 || s.back() != ')') valid = false;
    std::size_t comma = s.find(',');
    if (comma != std::string::npos) {
      if (comma < open) {
        valid = false;
      } else {
        // Drops the commas inside quoted strings as well: p(a,b) goes on as p(ab). Without a
        // bracket this is not reached, and a comma fails the character test below.
        std::erase(s, ',');
      }
    }
    open = s.find('(');
    std::string head = s.substr(0, open);
    // The size test keeps the subtraction from wrapping: p( has size 2 and open 1, and 2 - 1 - 2
    // would be a huge unsigned count.
    std::string arguments = s.size() >= open + 2 ? s.substr(open + 1, s.size() - open - 2) : std::string();
    std::size_t quote = arguments.find('"');
    while (valid && quote != std::string::npos) {
      std::size_t closing = arguments.find('"', quote + 1);
      if (closing == std::string::npos) {
        valid = false;
      } else {
        // Strings are cut out with their quotes, so they may hold any character: from "x y"b only
        // b is left to check.
        arguments.erase(quote, closing - quote + 1);
        quote = arguments.find('"');
      }
    }
    s = head + arguments;
  }
  if (valid) {
    std::erase(s, '_');
    for (char c : s) {
      // Also refuses nested terms, since the inner brackets of p(f(a)) are still there.
      if (!isAsciiAlnum(c)) return false;
    }
  }
  return valid;
}
}  // namespace

bool isValidGoal(std::string_view goal) {
  std::string s = withoutBlanksAfterCommas(goal);
  // One leading minus is allowed; a second one fails the character test.
  if (s.starts_with("-")) s.erase(0, 1);
  return followsGoalSyntax(s) && !hasVariableArgument(s);
}

void checkReasoningOptions() {
  if (options.brave && options.cautious) {
    writeErrLine("Cannot reason cautiously and brave concurrently.");
    terminateRun(1);
  }
  if (!options.brave && !options.cautious) return;
  // The goal is still as typed here, so the message shows the user's own spelling; it is rewritten
  // only after the last check.
  if (!isValidGoal(options.goal)) {
    writeErrLine("Invalid goal: " + options.goal + ".");
    terminateRun(1);
  }
  // A verdict without reading answer sets would be made up.
  if (options.evaluatorPath.empty()) {
    writeErrLine("Brave and cautious reasoning need an evaluation program; name it with -p=.");
    terminateRun(1);
  }
  if (options.evaluatorType == EvaluatorType::Unknown) {
    writeErrLine("Brave and cautious reasoning need the evaluation program type tarn or brook.");
    terminateRun(1);
  }
  // Matched against the answer sets as the reader prints them.
  options.goal = withoutBlanksAfterCommas(options.goal);
}
