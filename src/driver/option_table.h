#pragma once
// The one table of evo's options: the scan matches arguments against it,
// and the usage text, --help's further options, the default options line
// and the bash completion's words are all made from it. A new option is a
// new row.
#include <span>
#include <string_view>

#include "driver/options.h"

enum class OptionKind {
  Exact,   // the argument is the text
  Prefix,  // the argument begins with the text; the rest is the value
};

// What the scan does beyond applying a row.
enum class OptionAction { Apply, EndScan, Usage, LongHelp, Version };

struct OptionRow {
  const char* text;
  OptionKind kind;
  // Sets the option's fields from the value (empty for an exact option);
  // false refuses the value as the scan refuses an unknown option.
  bool (*apply)(Options& options, std::string_view value);
  OptionAction action = OptionAction::Apply;
  // The usage text's line: the option as shown (padded to 13 columns) and
  // what it does; none when the usage text leaves the option out.
  const char* usageName = nullptr;
  const char* usageText = nullptr;
  // --help's line among the further options, listed in the order of their
  // names; none when the usage text says it all or it is not shown.
  const char* helpName = nullptr;
  const char* helpText = nullptr;
  // The value the usage text's "Default options" line names, if any.
  const char* defaultValue = nullptr;
  // What the bash completion offers as the value: words, "@files" or
  // "@programs"; none for no value or one to type.
  const char* completion = nullptr;
};

// In the usage text's order; an argument matches at most one row.
std::span<const OptionRow> optionTable();
// The row an argument matches, if any.
const OptionRow* matchingRow(std::string_view argument);
