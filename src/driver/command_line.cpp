#include "driver/command_line.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "base/child_process.h"
#include "base/output.h"
#include "base/termination.h"
#include "driver/build_info.h"
#include "driver/option_table.h"
#include "driver/report.h"
#include "driver/run_plan.h"

namespace {
// A column of 13 characters, or the name and one blank when it is longer.
std::string padded(std::string_view name) {
  std::string text(name);
  text.resize(std::max<std::size_t>(text.size() + 1, 13), ' ');
  return text;
}

std::string usageText(std::string_view programName) {
  std::string text = "usage:  " + std::string(programName) + " {OPTIONS} [filename [filename [...]]]\n\nOptions:\n";
  std::string defaults;
  for (const OptionRow& row : optionTable()) {
    if (row.usageName != nullptr) text += padded(row.usageName) + row.usageText + "\n";
    if (row.defaultValue != nullptr) defaults += std::string(" ") + row.text + row.defaultValue;
  }
  return text + "\nDefault options:" + defaults + "\n\n";
}

void printUsage(std::FILE* stream, std::string_view programName) {
  std::string text = usageText(programName);
  std::fwrite(text.data(), 1, text.size(), stream);
  flushStream(stream);
}

// The further options are listed by name, single-dash ones first, capitals
// beside their lower-case letter.
bool listedBefore(const OptionRow* a, const OptionRow* b) {
  std::string_view x = a->helpName;
  std::string_view y = b->helpName;
  const bool longX = x.starts_with("--");
  const bool longY = y.starts_with("--");
  if (longX != longY) return longY;
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
    return std::tolower(static_cast<unsigned char>(c)) < std::tolower(static_cast<unsigned char>(d));
  });
}

[[noreturn]] void printLongHelp(std::string_view programName) {
  printUsage(stdout, programName);
  std::vector<const OptionRow*> further;
  for (const OptionRow& row : optionTable()) {
    if (row.helpName != nullptr) further.push_back(&row);
  }
  std::stable_sort(further.begin(), further.end(), listedBefore);
  std::string text = "Further options:\n";
  for (const OptionRow* row : further) text += padded(row->helpName) + row->helpText + "\n";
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
// Whether an option among the arguments from index on (up to the file names)
// is text: what a refusal of an earlier argument still honours.
bool givenLater(int argc, char** argv, int index, std::string_view text) {
  for (; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument.empty() || argument[0] != '-' || argument == "--") return false;
    if (argument == text) return true;
  }
  return false;
}

// A bad argument ends the run before a plan is made: the message (also as
// the JSON document's error under -json, which is then all standard output
// holds), the usage on standard error, and the banner unless -silent is
// among the options.
[[noreturn]] void refuseArgument(const Options& options, int argc, char** argv, int index,
                                 const std::string& message) {
  Reporter reporter;
  if (options.json || givenLater(argc, argv, index, "-json")) {
    // The document names the inputs the command line gives, as a run's does.
    RunPlan plan;
    plan.report = ReportKind::Json;
    plan.readStdin = options.readStdin || givenLater(argc, argv, index, "-stdin");
    int files = index + 1;
    while (files < argc && argv[files][0] == '-' && std::string_view(argv[files]) != "--") ++files;
    if (files < argc && std::string_view(argv[files]) == "--") ++files;
    plan.inputFiles.assign(argv + files, argv + argc);
    reporter = reporterFor(plan);  // standard output now holds the document alone
  }
  if (!options.silent && !givenLater(argc, argv, index, "-silent")) writeOut(bannerText());
  if (reporter.failure) {
    reporter.failure(Failure{255, message});
  } else {
    writeErrLine(message);
  }
  printUsage(stderr, options.programName);
  exitProcess(255);
}
}  // namespace

bool isOptionName(std::string_view argument) { return matchingRow(argument) != nullptr; }

int parseCommandLine(int argc, char** argv, Options& options) {
  options.programName = argc > 0 ? argv[0] : "evo";
  int index = 1;
  while (index < argc) {
    std::string_view argument = argv[index];
    if (argument.empty() || argument[0] != '-') break;
    const OptionRow* row = matchingRow(argument);
    if (row == nullptr) refuseArgument(options, argc, argv, index, "evo: unknown option \"" + std::string(argument) + "\"");
    switch (row->action) {
      case OptionAction::EndScan:
        options.inputFiles.assign(argv + index + 1, argv + argc);
        return index + 1;
      case OptionAction::LongHelp:
        printLongHelp(options.programName);
      case OptionAction::Version:
        printVersion();
      case OptionAction::Usage:
        printBanner(stdout);
        printUsage(stdout, options.programName);
        exitProcess(0);
      case OptionAction::Apply:
        break;
    }
    std::string_view text = row->text;
    const std::string_view value = row->kind == OptionKind::Prefix ? argument.substr(text.size()) : std::string_view{};
    if (!row->apply(options, value)) {
      refuseArgument(options, argc, argv, index, "evo: \"" + std::string(value) + "\" is not a value of " + std::string(text));
    }
    ++index;
  }
  options.inputFiles.assign(argv + index, argv + argc);
  return index;
}

std::string bannerText() {
  return std::string("evo [build ") + buildTag + "/" + buildDate() + "   " + compilerIdentification + "]\n\n";
}

void printBanner(std::FILE* stream) {
  std::string banner = bannerText();
  std::fputs(banner.c_str(), stream);
  flushStream(stream);
}
