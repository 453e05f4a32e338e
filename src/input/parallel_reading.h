#pragma once
// Reading a large input file on several threads: split at line ends into
// parts that are read on their own (input_part.h) and put into the model
// in input order (part_merge.h). The model, the messages and the outcome
// are those of reading the file in order: from the first part whose
// reading could differ on, the file is read in order.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/failure.h"
#include "base/work_crew.h"
#include "input/lexer.h"
#include "input/parse_input.h"

struct Diagnostics;
struct Model;

// How the parts of a file went: put into the model as read, or read again
// in order.
struct PartCounts {
  std::size_t merged = 0;
  std::size_t readInOrder = 0;
};

struct ParallelReading {
  unsigned workers = 0;  // threads that read parts besides the calling one, which merges them
  uint64_t partBytes = 0;  // about the size of a part
  // Parts read ahead of the first one whose names are not yet in the
  // model, at most: what bounds the memory the parts' names hold.
  unsigned partsAhead = 0;
  // The members the crew is to have for what follows the reading: those
  // the reading does not use are started while the first parts are read,
  // when the calling thread would only wait.
  unsigned crewSize = 0;
  PartCounts* counts = nullptr;  // when set, counts how the parts went
};

// How a regular file of size bytes is read with up to threads threads in
// all: no workers when it is read faster in order.
ParallelReading parallelReadingFor(uint64_t size, unsigned threads);

// Reads the regular file open at fd (at its start), of size bytes, as
// parseInput reads it with a lexer started on it; diagnostics stand at its
// line 1 and the model's current source file is this one. The parts are
// read on crew, the run's, which is grown as needed and left idle.
Outcome readFileInParallel(int fd, uint64_t size, std::string_view inputLabel, Lexer& lexer, Model& model,
                           Diagnostics& diagnostics, const InputSettings& settings, const ParallelReading& parallel,
                           WorkCrew& crew);
