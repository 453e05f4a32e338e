#pragma once
// The side file of the single-run minimality path: one line per rejection
// predicate of the program, "LEVEL ARITY NAME", where LEVEL is the level of
// the update program whose rule the predicate rejects (0 = oldest) and NAME,
// the rest of the line, is the predicate's name as the program writes it.
#include <string>
#include <vector>

struct RejectionPredicate {
  unsigned level = 0;
  unsigned arity = 0;
  std::string name;
};

struct RejectionFileError {
  unsigned line = 0;  // 0: the file could not be read
  std::string message;
};

// Reads the predicates of text; false with error set when a line is malformed.
bool parseRejectionFile(const std::string& text, std::vector<RejectionPredicate>& predicates,
                        RejectionFileError& error);
