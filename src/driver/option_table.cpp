/*
 * Maps each command-line argument to a row whose function writes the value into Options.
 * matchingRow finds the row; what follows a prefix is then the value handed to apply, where false
 * means refusal. Some functions check the form of their value, but none checks how options
 * combine: -integral beside -candidates passes here and is judged in chooseMinimalityPath.
 * Repeated options act one after another on the same record, so -o= replaces an earlier value
 * while -c= appends to a list.
 */
#include "driver/option_table.h"

#include <charconv>
#include <optional>
#include <string>

#include "input/constant_definitions.h"

namespace {
// For rows that set no field: their effect lies in the row's action, or there is none. It returns
// true because false would refuse the option.
bool ignore(Options&, std::string_view) { return true; }

// An empty value keeps what an earlier option stored: -p=x followed by -p= leaves x.
void setIfGiven(std::string& field, std::string_view value) {
  if (!value.empty()) field = value;
}

// A limit that is not a whole number is refused like an unknown option.
bool applyAnswerLimit(Options& options, std::string_view value) {
  unsigned long limit = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), limit);
  // All three tests are needed. from_chars stops at the first character that is no digit, so "12x"
  // parses as 12 without an error and only the end pointer shows the rest; "-1" and a number too
  // large for unsigned long set the error. The field is written after the tests, so a refused
  // value leaves the earlier limit in place.
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) return false;
  options.answerLimit = limit;
  return true;
}

// "clingo" or, for the usual statuses, "evo"; anything else is refused.
bool applyExitCodes(Options& options, std::string_view value) {
  if (value != "clingo" && value != "evo") return false;
  // Both words write the field, so a later -exit-codes=evo takes back an earlier
  // -exit-codes=clingo.
  options.clingoExitCodes = value == "clingo";
  return true;
}

// Exact options that only switch a field on.
template <bool Options::*field>
bool turnOn(Options& options, std::string_view) {
  // The field is a template argument, not a captured value, so each use is an ordinary function
  // that fits the plain function pointer in OptionRow.
  options.*field = true;
  return true;
}

// Row order shapes the usage text but not the matching: each prefix ends in "=", none begins
// another, and no exact text begins with one. A new row must keep that true. The designated
// initializers must follow the order in which OptionRow declares its fields, or the row does not
// compile.
const OptionRow rows[] = {
    {.text = "-f=",
     .kind = OptionKind::Prefix,
     .apply =
         [](Options& o, std::string_view v) {
           // Without a file name nothing changes, so keepProgramFile is not set for a file that
           // has no name.
           if (v.empty()) return true;
           o.programFile = v;
           o.keepProgramFile = true;
           return true;
         },
     .usageName = "-f=<file>",
     .usageText = "Store rewritten update program in <file>.",
     .completion = "@files"},
    {.text = "-FB=",
     .kind = OptionKind::Prefix,
     .apply =
         [](Options& o, std::string_view v) {
           // The flag is set even when the goal is empty. -FB= and -FC= share the goal field:
           // -FB=a with a later -FC=b leaves both flags on and the goal b.
           o.brave = true;
           setIfGiven(o.goal, v);
           return true;
         },
     .usageName = "-FB=<goal>",
     .usageText = "Brave reasoning for <goal>."},
    {.text = "-FC=",
     .kind = OptionKind::Prefix,
     .apply =
         [](Options& o, std::string_view v) {
           o.cautious = true;
           setIfGiven(o.goal, v);
           return true;
         },
     .usageName = "-FC=<goal>",
     .usageText = "Cautious reasoning for <goal>."},
    {.text = "-c=",
     .kind = OptionKind::Prefix,
     .apply =
         [](Options& o, std::string_view v) {
           // Only a value that cannot be read is refused. Two definitions of the same name are
           // both kept, in the order given.
           std::optional<ConstantOverride> given = readConstantOverride(v);
           if (!given) return false;
           o.constants.push_back(std::move(*given));
           return true;
         },
     .helpName = "-c=NAME=TERM",
     .helpText = "Give the constant NAME the value TERM (a name, a number or a\n"
                 "             string) over the input's #const NAME = ... ."},
    {.text = "-integral",
     .kind = OptionKind::Exact,
     .apply = turnOn<&Options::integral>,
     .helpName = "-integral",
     .helpText = "With -min or -strict, decide minimality in one solver run."},
    {.text = "-min",
     .kind = OptionKind::Exact,
     .apply = turnOn<&Options::minimal>,
     .usageName = "-min",
     .usageText = "Compute minimal updates."},
    {.text = "-o=",
     .kind = OptionKind::Prefix,
     .apply =
         [](Options& o, std::string_view v) {
           // A second -o= replaces the first instead of adding to it: -o=a -o=b passes on b, so
           // several options must share one value.
           setIfGiven(o.evaluatorOptions, v);
           return true;
         },
     .usageName = "-o=<opts>",
     .usageText = "Pass <opts> as options to evaluation program."},
    {.text = "-O=",
     .kind = OptionKind::Prefix,
     .apply =
         [](Options& o, std::string_view v) {
           // Set for any value, even an empty one, so that Succinct chosen by the user can be told
           // from Succinct as the field's default.
           o.modeNamed = true;
           // An unknown word is not refused here but means Plain, as does an empty value.
           o.rewriteMode = v == "succint" || v == "succinct" ? RewriteMode::Succinct
                           : v == "lean"                       ? RewriteMode::Lean
                                                               : RewriteMode::Plain;
           return true;
         },
     .usageName = "-O=<opt>",
     .usageText = "Rewrite using optimization <opt>.",
     .helpName = "-O=lean",
     .helpText = "Rewrite only what newer rules can reject (large inputs);\n"
                 "             the default for a bundled solver without -f= and -debug.",
     .defaultValue = "succint",
     .completion = "succint succinct lean plain"},
    {.text = "-P=",
     .kind = OptionKind::Prefix,
     .apply =
         [](Options& o, std::string_view v) {
           // Unlike -exit-codes=, an unknown word is accepted by the scan and stored as Unknown;
           // an empty value also replaces the default Tarn by Unknown.
           o.evaluatorType = v == "tarn"    ? EvaluatorType::Tarn
                             : v == "brook" ? EvaluatorType::Brook
                                            : EvaluatorType::Unknown;
           return true;
         },
     .usageName = "-P=<type>",
     .usageText = "Produce output for evaluation program of <type>.",
     .defaultValue = "tarn",
     .completion = "tarn brook"},
    {.text = "-p=",
     .kind = OptionKind::Prefix,
     .apply =
         [](Options& o, std::string_view v) {
           setIfGiven(o.evaluatorPath, v);
           return true;
         },
     .usageName = "-p=<prog>",
     .usageText = "Path to evaluation program <prog>.",
     .completion = "@programs"},
    {.text = "-silent",
     .kind = OptionKind::Exact,
     .apply = turnOn<&Options::silent>,
     .usageName = "-silent",
     .usageText = "Suppress the startup banner and blank lines."},
    {.text = "-stdin",
     .kind = OptionKind::Exact,
     .apply = turnOn<&Options::readStdin>,
     .usageName = "-stdin",
     .usageText = "Also read input from stdin."},
    {.text = "-strict",
     .kind = OptionKind::Exact,
     .apply = turnOn<&Options::strict>,
     .usageName = "-strict",
     .usageText = "Compute strict minimal updates."},
    {.text = "-v",
     .kind = OptionKind::Exact,
     .apply = turnOn<&Options::verbose>,
     .usageName = "-v",
     .usageText = "Be a bit more verbose than usual."},
    {.text = "-wait",
     .kind = OptionKind::Exact,
     .apply = turnOn<&Options::waitForReturn>,
     .usageName = "-wait",
     .usageText = "Before terminating, wait until Return is pressed."},
    {.text = "-debug",
     .kind = OptionKind::Exact,
     .apply = turnOn<&Options::debug>,
     .helpName = "-debug",
     .helpText = "List everything the rewriting introduces on stderr."},
    {.text = "-stats",
     .kind = OptionKind::Exact,
     .apply = ignore,
     .helpName = "-stats",
     .helpText = "Accepted; changes nothing."},
    {.text = "-session",
     .kind = OptionKind::Exact,
     .apply = turnOn<&Options::session>,
     .helpName = "-session",
     .helpText = "After the files, read updates and queries from stdin,\n"
                 "             reporting after each (see the manual)."},
    {.text = "-n=",
     .kind = OptionKind::Prefix,
     .apply = applyAnswerLimit,
     .helpName = "-n=<k>",
     .helpText = "Stop after <k> reported answer sets (0 means all)."},
    {.text = "-candidates",
     .kind = OptionKind::Exact,
     .apply = turnOn<&Options::forceCandidates>,
     .helpName = "-candidates",
     .helpText = "With -min or -strict, test the candidates one by one."},
    {.text = "-json",
     .kind = OptionKind::Exact,
     .apply = turnOn<&Options::json>,
     .helpName = "-json",
     .helpText = "Write one JSON document (clingo's --outf=2 shape) on stdout."},
    {.text = "-explain",
     .kind = OptionKind::Exact,
     .apply = turnOn<&Options::explain>,
     .helpName = "-explain",
     .helpText = "After each answer set, its rejected rules and what rejected them."},
    {.text = "-exit-codes=",
     .kind = OptionKind::Prefix,
     .apply = applyExitCodes,
     .helpName = "-exit-codes=clingo",
     .helpText = "End with 10, 20 or 30 as clingo does when the search ran.",
     .completion = "clingo evo"},
    {.text = "-help", .kind = OptionKind::Exact, .apply = ignore, .action = OptionAction::Usage},
    {.text = "-h", .kind = OptionKind::Exact, .apply = ignore, .action = OptionAction::Usage},
    {.text = "--help",
     .kind = OptionKind::Exact,
     .apply = ignore,
     .action = OptionAction::LongHelp,
     .helpName = "--help",
     .helpText = "Print this text and exit."},
    {.text = "--version",
     .kind = OptionKind::Exact,
     .apply = ignore,
     .action = OptionAction::Version,
     .helpName = "--version",
     .helpText = "Print the versions of evo and of clingo and exit."},
    {.text = "--", .kind = OptionKind::Exact, .apply = ignore, .action = OptionAction::EndScan},
};
}  // namespace

// The rows have static storage, so this span and the pointers from matchingRow stay valid for the
// whole run.
std::span<const OptionRow> optionTable() { return rows; }

// Returns the first match, or null when no row fits. "-n=5" finds the row "-n=", leaving "5" as
// the value, whereas "-n" finds nothing because the prefix includes the equals sign. Case counts:
// -p= and -P= are different rows.
const OptionRow* matchingRow(std::string_view argument) {
  for (const auto& row : rows) {
    std::string_view text = row.text;
    // Exact rows compare the whole argument, which keeps "-h" from also taking "-help".
    if (row.kind == OptionKind::Exact ? argument == text : argument.starts_with(text)) return &row;
  }
  return nullptr;
}
