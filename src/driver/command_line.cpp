#include "driver/command_line.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/build_info.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/termination.h"

namespace {
enum class OptionKind { Exact, Prefix };

struct OptionRow {
  const char* text;
  OptionKind kind;
  void (*apply)(std::string_view value);
};

void setIfGiven(std::string& field, std::string_view value) {
  if (!value.empty()) field = value;
}

[[noreturn]] void rejectOption() {
  printBanner(stdout);
  printUsage(stderr);
  exitProcess(255);
}

// A limit that is not a whole number is refused like an unknown option.
void applyAnswerLimit(std::string_view value) {
  unsigned long limit = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), limit);
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) rejectOption();
  options.answerLimit = limit;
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
     [](std::string_view v) { options.rewriteMode = v == "succint" ? RewriteMode::Succinct : RewriteMode::Plain; }},
    {"-P=", OptionKind::Prefix,
     [](std::string_view v) {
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
};

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}  // namespace

int parseCommandLine(int argc, char** argv) {
  options.programName = argc > 0 ? argv[0] : "evo";
  int index = 1;
  while (index < argc) {
    std::string_view argument = argv[index];
    if (argument.empty() || argument[0] != '-') break;
    if (argument == "--") return index + 1;
    const OptionRow* matched = nullptr;
    for (const auto& row : optionTable) {
      std::string_view text = row.text;
      bool matches = row.kind == OptionKind::Exact ? argument == text : argument.starts_with(text);
      if (matches) {
        matched = &row;
        break;
      }
    }
    if (matched != nullptr) {
      std::string_view text = matched->text;
      matched->apply(matched->kind == OptionKind::Prefix ? argument.substr(text.size()) : std::string_view{});
    } else if (argument == "-help" || argument == "-h") {
      printBanner(stdout);
      printUsage(stdout);
      exitProcess(0);
    } else {
      printBanner(stdout);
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

bool isValidGoal(std::string_view goal) {
  if (goal.empty()) return false;
  std::string s(goal);
  bool valid = true;
  std::size_t open = s.find('(');
  if (open != std::string::npos) {
    if (open == 0 || s.back() != ')') valid = false;
    std::size_t comma = s.find(',');
    if (comma != std::string::npos) {
      if (comma < open) {
        valid = false;
      } else {
        std::erase(s, ',');
      }
    }
    open = s.find('(');
    std::string head = s.substr(0, open);
    std::string arguments = s.size() >= open + 2 ? s.substr(open + 1, s.size() - open - 2) : std::string();
    std::size_t quote = arguments.find('"');
    while (valid && quote != std::string::npos) {
      std::size_t closing = arguments.find('"', quote + 1);
      if (closing == std::string::npos) {
        valid = false;
      } else {
        arguments.erase(quote, closing - quote + 1);
        quote = arguments.find('"');
      }
    }
    s = head + arguments;
  }
  if (valid) {
    std::erase(s, '_');
    for (char c : s) {
      if (!isAsciiAlnum(c)) return false;
    }
  }
  return valid;
}

void checkReasoningOptions() {
  if (options.brave && options.cautious) {
    writeErrLine("Cannot reason cautiously and brave concurrently.");
    terminateRun(1);
  }
  if ((options.brave || options.cautious) && !isValidGoal(options.goal)) {
    writeErrLine("Invalid goal: " + options.goal + ".");
    terminateRun(1);
  }
}
