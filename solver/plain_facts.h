#pragma once
// Lines of a tarn program that clingo reads exactly as they are written:
// ground facts of names and small integers, such as "f0(c1000).", one a
// line. Their translation is their own text, so the solver hands them to
// clingo without building a statement for each (a large knowledge base is
// mostly such lines).
#include <cstddef>
#include <string_view>

// Whether line (without its line end) is such a fact: a name of a lower-case
// letter and letters, digits or '_' (not "not" or "non"), optionally with
// parenthesised arguments that are such names or numbers of at most nine
// digits, separated by commas, then '.'; no blanks or comments.
bool isPlainFact(std::string_view line);

// Follows the lines between plain facts, so that a plain fact is taken as
// one only where a statement has ended before it: after a line whose last
// token (blanks and comments aside) is the '.' that ends a statement in the
// tarn dialect. Once such lines hold a double quote or "%*", nothing after
// them is taken (a string may hold anything; a block comment may span
// lines that look like facts).
struct StatementEnds {
  bool ended = true;  // nothing read yet: the start of the program
  bool quoted = false;
};

// Notes one line (without its line end) that is not taken as a plain fact.
void noteLine(StatementEnds& ends, std::string_view line);
// Whether a plain fact may be taken after the lines noted.
inline bool mayFollow(const StatementEnds& ends) { return ends.ended && !ends.quoted; }
