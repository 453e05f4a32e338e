#include "driver/option_table.h"

#include <charconv>
#include <optional>
#include <string>

#include "input/constant_definitions.h"

namespace {
bool ignore(Options&, std::string_view) { return true; }

void setIfGiven(std::string& field, std::string_view value) {
  if (!value.empty()) field = value;
}

// A limit that is not a whole number is refused like an unknown option.
bool applyAnswerLimit(Options& options, std::string_view value) {
  unsigned long limit = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), limit);
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) return false;
  options.answerLimit = limit;
  return true;
}

// "clingo" or, for the usual statuses, "evo"; anything else is refused.
bool applyExitCodes(Options& options, std::string_view value) {
  if (value != "clingo" && value != "evo") return false;
  options.clingoExitCodes = value == "clingo";
  return true;
}

const OptionRow rows[] = {
    {"-f=", OptionKind::Prefix,
     [](Options& o, std::string_view v) {
       if (v.empty()) return true;
       o.programFile = v;
       o.keepProgramFile = true;
       return true;
     },
     OptionAction::Apply, "-f=<file>", "Store rewritten update program in <file>.", nullptr, nullptr, nullptr,
     "@files"},
    {"-FB=", OptionKind::Prefix,
     [](Options& o, std::string_view v) {
       o.brave = true;
       setIfGiven(o.goal, v);
       return true;
     },
     OptionAction::Apply, "-FB=<goal>", "Brave reasoning for <goal>."},
    {"-FC=", OptionKind::Prefix,
     [](Options& o, std::string_view v) {
       o.cautious = true;
       setIfGiven(o.goal, v);
       return true;
     },
     OptionAction::Apply, "-FC=<goal>", "Cautious reasoning for <goal>."},
    {"-c=", OptionKind::Prefix,
     [](Options& o, std::string_view v) {
       std::optional<ConstantOverride> given = readConstantOverride(v);
       if (!given) return false;
       o.constants.push_back(std::move(*given));
       return true;
     },
     OptionAction::Apply, nullptr, nullptr, "-c=NAME=TERM",
     "Give the constant NAME the value TERM (a name, a number or a\n"
     "             string) over the input's #const NAME = ... ."},
    {"-integral", OptionKind::Exact,
     [](Options& o, std::string_view) { return o.integral = true; },
     OptionAction::Apply, nullptr, nullptr, "-integral", "With -min or -strict, decide minimality in one solver run."},
    {"-min", OptionKind::Exact, [](Options& o, std::string_view) { return o.minimal = true; }, OptionAction::Apply,
     "-min", "Compute minimal updates."},
    {"-o=", OptionKind::Prefix,
     [](Options& o, std::string_view v) {
       setIfGiven(o.evaluatorOptions, v);
       return true;
     },
     OptionAction::Apply, "-o=<opts>", "Pass <opts> as options to evaluation program."},
    {"-O=", OptionKind::Prefix,
     [](Options& o, std::string_view v) {
       o.modeNamed = true;
       o.rewriteMode = v == "succint" || v == "succinct" ? RewriteMode::Succinct
                       : v == "lean"                       ? RewriteMode::Lean
                                                           : RewriteMode::Plain;
       return true;
     },
     OptionAction::Apply, "-O=<opt>", "Rewrite using optimization <opt>.", "-O=lean",
     "Rewrite only what newer rules can reject (large inputs);\n"
     "             the default for a bundled solver without -f= and -debug.",
     "succint", "succint succinct lean plain"},
    {"-P=", OptionKind::Prefix,
     [](Options& o, std::string_view v) {
       o.evaluatorType = v == "tarn"    ? EvaluatorType::Tarn
                         : v == "brook" ? EvaluatorType::Brook
                                        : EvaluatorType::Unknown;
       return true;
     },
     OptionAction::Apply, "-P=<type>", "Produce output for evaluation program of <type>.", nullptr, nullptr, "tarn",
     "tarn brook"},
    {"-p=", OptionKind::Prefix,
     [](Options& o, std::string_view v) {
       setIfGiven(o.evaluatorPath, v);
       return true;
     },
     OptionAction::Apply, "-p=<prog>", "Path to evaluation program <prog>.", nullptr, nullptr, nullptr, "@programs"},
    {"-silent", OptionKind::Exact, [](Options& o, std::string_view) { return o.silent = true; }, OptionAction::Apply,
     "-silent", "Suppress the startup banner and blank lines."},
    {"-stdin", OptionKind::Exact, [](Options& o, std::string_view) { return o.readStdin = true; },
     OptionAction::Apply, "-stdin", "Also read input from stdin."},
    {"-strict", OptionKind::Exact, [](Options& o, std::string_view) { return o.strict = true; },
     OptionAction::Apply, "-strict", "Compute strict minimal updates."},
    {"-v", OptionKind::Exact, [](Options& o, std::string_view) { return o.verbose = true; }, OptionAction::Apply,
     "-v", "Be a bit more verbose than usual."},
    {"-wait", OptionKind::Exact, [](Options& o, std::string_view) { return o.waitForReturn = true; },
     OptionAction::Apply, "-wait", "Before terminating, wait until Return is pressed."},
    {"-debug", OptionKind::Exact, [](Options& o, std::string_view) { return o.debug = true; }, OptionAction::Apply,
     nullptr, nullptr, "-debug", "List everything the rewriting introduces on stderr."},
    {"-stats", OptionKind::Exact, ignore, OptionAction::Apply, nullptr, nullptr, "-stats", "Accepted; changes nothing."},
    {"-n=", OptionKind::Prefix, applyAnswerLimit, OptionAction::Apply, nullptr, nullptr, "-n=<k>",
     "Stop after <k> reported answer sets (0 means all)."},
    {"-candidates", OptionKind::Exact, [](Options& o, std::string_view) { return o.forceCandidates = true; },
     OptionAction::Apply, nullptr, nullptr, "-candidates", "With -min or -strict, test the candidates one by one."},
    {"-json", OptionKind::Exact, [](Options& o, std::string_view) { return o.json = true; }, OptionAction::Apply,
     nullptr, nullptr, "-json", "Write one JSON document (clingo's --outf=2 shape) on stdout."},
    {"-explain", OptionKind::Exact, [](Options& o, std::string_view) { return o.explain = true; },
     OptionAction::Apply, nullptr, nullptr, "-explain", "After each answer set, its rejected rules and what rejected them."},
    {"-exit-codes=", OptionKind::Prefix, applyExitCodes, OptionAction::Apply, nullptr, nullptr, "-exit-codes=clingo",
     "End with 10, 20 or 30 as clingo does when the search ran.", nullptr, "clingo evo"},
    {"-help", OptionKind::Exact, ignore, OptionAction::Usage},
    {"-h", OptionKind::Exact, ignore, OptionAction::Usage},
    {"--help", OptionKind::Exact, ignore, OptionAction::LongHelp, nullptr, nullptr, "--help",
     "Print this text and exit."},
    {"--version", OptionKind::Exact, ignore, OptionAction::Version, nullptr, nullptr, "--version",
     "Print the versions of evo and of clingo and exit."},
    {"--", OptionKind::Exact, ignore, OptionAction::EndScan},
};
}  // namespace

std::span<const OptionRow> optionTable() { return rows; }

const OptionRow* matchingRow(std::string_view argument) {
  for (const auto& row : rows) {
    std::string_view text = row.text;
    if (row.kind == OptionKind::Exact ? argument == text : argument.starts_with(text)) return &row;
  }
  return nullptr;
}
