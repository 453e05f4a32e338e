#pragma once
// The dialects of the solver types: how a program is written for one and
// how its answers are read back. The rule writers, the rewriting, the
// program file, the answer reader and the bundled solvers all ask this
// record; none spells a dialect's piece of its own.
#include <string_view>

enum class Dialect { Tarn, Brook };

struct DialectText {
  // After every element of a group but its last.
  std::string_view separator = {};
  // Whether a group followed by another ends in the separator too, as the
  // elements of brook's one list do.
  bool separatesGroups = false;
  std::string_view defaultNegation = {};
  // The sign of classical negation: brook's "NEG_p" is an ordinary atom,
  // so p and -p need a constraint each that they do not hold together.
  std::string_view classicalNegation = {};
  bool negationIsAtom = false;
  // The lines that open and close a program file.
  std::string_view header = {};
  std::string_view trailer = {};
  // What the solver's reader of the dialect refuses: atoms with arguments
  // and built-in predicates; and whether the lexer's minus ("-" or "~") is
  // default negation rather than classical.
  bool propositional = false;
  bool builtins = true;
  bool minusNegatesByDefault = false;
};

inline constexpr DialectText dialectTexts[] = {
    {.separator = "\n", .defaultNegation = "not ", .classicalNegation = "-"},
    {.separator = ",\n",
     .separatesGroups = true,
     .defaultNegation = "~",
     .classicalNegation = "NEG_",
     .negationIsAtom = true,
     .header = "@SET FUNCTION\n@LP({\n",
     .trailer = "})\n",
     .propositional = true,
     .builtins = false,
     .minusNegatesByDefault = true},
};

inline const DialectText& dialectText(Dialect dialect) { return dialectTexts[static_cast<int>(dialect)]; }
