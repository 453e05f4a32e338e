#pragma once
// A part of an input file read on its own, ahead of the parts before it,
// into a model of its own: what reading it in order would add to the run's
// model once its names are entered there (part_merge.h). A part is split
// off at a line end; whether reading it alone can differ from reading it in
// order is found out, never assumed: anything it would report, or any doubt
// about where it starts or ends, makes it be read again in order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/lexer.h"
#include "input/parse_input.h"
#include "model/model.h"

// What the parts of one input share.
struct PartSource {
  int fd = -1;            // a regular file, read with pread
  uint64_t size = 0;      // its size when it was split
  uint32_t sourceFile = 0;  // the run's index of the input
  bool builtins = false;  // the run's model holds the built-ins
  InputSettings settings;
  // Where the input's first token starts (size when it was not found
  // near the start), and whether it is "{": what a part's start is
  // guessed from. The guess is checked when the parts are put together.
  uint64_t firstToken = 0;
  bool blocks = false;
};

// Looks for the input's first token near its start.
void findFirstToken(PartSource& source);

// A part's names in order of first use, kept compactly once the part is
// read: the tables it was read with go, so that a part waiting to be put
// into the model holds little.
struct PartNames {
  std::string text;            // the names one after another
  std::vector<uint32_t> ends;  // where each name ends in text
  std::vector<int32_t> arities;  // of predicates
};

inline std::size_t nameCount(const PartNames& names) { return names.ends.size(); }
inline std::string_view nameAt(const PartNames& names, std::size_t at) {
  const uint32_t start = at == 0 ? 0 : names.ends[at - 1];
  return std::string_view(names.text).substr(start, names.ends[at] - start);
}

struct InputPart {
  uint64_t start = 0;  // the part's bytes in the file
  uint64_t end = 0;
  // Where reading is taken to stand at the part's start, and where the
  // part left it: unset when its statements do not fit in it from there,
  // or a conflict stopped it. Quiet when nothing was reported: otherwise
  // the part is read again in order, which writes what it reports.
  InputPosition from = InputPosition::Start;
  std::optional<InputPosition> reached;
  bool quiet = false;
  // Not the input's last part, and without a token: it goes wherever
  // reading stands, and leaves it there.
  bool emptyBetween = false;
  // What the part was read into: its programs and its constraints, and
  // its tables (with the built-ins first when the run has them) until the
  // names are kept below. Its first program is the one open at the part's
  // start and has no name of its own; its rules' lines count from 1 at the
  // part's start.
  Model model;
  // Of a quiet part: its predicates after the built-ins, and its constants.
  PartNames predicates;
  PartNames constants;
  unsigned lineEnds = 0;  // the line ends reading in order counts in the part
};

// Reads the part from start to end of source's file with lexer, which
// keeps its buffer for the next part.
void readInputPart(InputPart& part, const PartSource& source, Lexer& lexer);
