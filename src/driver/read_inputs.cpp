// Reading the inputs: the files in command-line order, then standard input.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/output.h"
#include "base/work_crew.h"
#include "driver/command_line.h"
#include "driver/run_end.h"
#include "driver/run_sequence.h"
#include "input/constant_definitions.h"
#include "input/diagnostics.h"
#include "input/lexer.h"
#include "input/parallel_reading.h"
#include "input/parse_input.h"
#include "model/source_files.h"

namespace {
// Below this size an input is read faster on one thread: starting the
// others and putting the parts together cost more than they save.
constexpr uint64_t parallelFrom = uint64_t{1} << 20;
// A worker for about this much of the input, up to the crew's size: each
// costs memory of its own (its arena holds the part it reads and parts
// waiting to be put into the model, some 300-450 KB on parts of 100 KB).
constexpr uint64_t bytesPerWorker = uint64_t{256} << 10;

// Parts of up to 1 MB, since a part's tables take several times its size
// while it is read; about four for each worker, so that putting one into
// the model overlaps the reading of the next. The workers may read six
// parts more than there are workers ahead of the one being put into the
// model: the first parts take longest to put in, while the model's tables
// still grow, and with less room the workers would wait for them.
ParallelReading parallelReadingFor(uint64_t size) {
  ParallelReading parallel;
  const unsigned threads = defaultCrewSize();
  if (threads < 2 || size < parallelFrom) return parallel;
  parallel.workers = static_cast<unsigned>(std::clamp<uint64_t>(size / bytesPerWorker, 1, threads - 1));
  parallel.partBytes = std::clamp<uint64_t>(size / (4 * parallel.workers), 96 << 10, 1 << 20);
  parallel.partsAhead = parallel.workers + 6;
  // The rewriting writes on the whole crew.
  parallel.crewSize = threads;
  return parallel;
}

// The parts of a file are made in the workers' own arenas of the
// allocator, which keep up to the trim threshold of what is freed at their
// top, a threshold that grows with the largest block freed: the memory the
// parts held would stay with the process for the rest of the run. A fixed
// threshold of about a part gives it back as it is freed (a smaller one
// would give back and take again what the next part needs); malloc_trim
// afterwards gives back what is left in between. Fixing it also keeps the
// size from which a block is mapped on its own at its first 128 KB, so a
// part's index of its names would be mapped and unmapped for each part,
// and each unmapping stops every thread of the run for a moment: from
// 512 KB on, such an index comes from the arena and is used again. An
// arena grows by what is asked for, without the usual pad of 128 KB on
// top: the workers' pads, up to 128 KB each, added about half a megabyte
// to a small input's peak.
void keepWorkerMemoryShort(const ParallelReading& parallel) {
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::max<uint64_t>(parallel.partBytes, 128 << 10)));
  mallopt(M_MMAP_THRESHOLD, 512 << 10);
  mallopt(M_TOP_PAD, 0);
}

// Ends the run when an input could not be opened or had counted errors:
// what was read is not what the user meant to evaluate.
void stopAfterInputProblems(const Reporter& reporter, const Diagnostics& diagnostics, unsigned unopened) {
  if (unopened != 0) endRunWith(reporter, Failure{2, "Aborting due to input files that cannot be opened."});
  if (diagnostics.errorCount != 0) endRunWith(reporter, Failure{1, "Aborting due to parser errors."});
}
}  // namespace

void readInputs(const RunPlan& plan, const Reporter& reporter, Model& model, InputFiles& inputs, WorkCrew& crew) {
  Lexer lexer;
  Diagnostics diagnostics;
  const InputSettings& settings = plan.input;
  if (plan.verbose) diagnostics.reportingProgram = plan.programName;
  unsigned unopened = 0;
  for (const std::string& file : plan.inputFiles) {
    diagnostics.fileName = file;
    diagnostics.line = 0;
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      reportInputError(diagnostics, isOptionName(diagnostics.fileName)
                                        ? "can't open input (options must come before the file names)"
                                        : "can't open input");
      ++unopened;
      continue;
    }
    struct stat status {};
    const bool known = fstat(fd, &status) == 0;
    if (known) inputs.files.push_back({diagnostics.fileName, status.st_dev, status.st_ino});
    if (plan.verbose) writeOutLine("Reading \"" + diagnostics.fileName + "\"");
    startSourceFile(model.sourceFiles, diagnostics.fileName);
    diagnostics.line = 1;
    const std::string label = "\"" + diagnostics.fileName + "\"";
    // What reading writes as it goes is written in order: -v and -debug read so.
    ParallelReading parallel;
    if (known && S_ISREG(status.st_mode) && !plan.verbose && !plan.debug) {
      parallel = parallelReadingFor(static_cast<uint64_t>(status.st_size));
    }
    Outcome failure;
    if (parallel.workers > 0) {
      keepWorkerMemoryShort(parallel);
      failure = readFileInParallel(fd, static_cast<uint64_t>(status.st_size), label, lexer, model, diagnostics,
                                   settings, parallel, crew);
      malloc_trim(0);
    } else {
      startLexer(lexer, fd, label);
      failure = parseInput(lexer, model, diagnostics, settings);
    }
    close(fd);
    if (failure) endRunWith(reporter, *failure);
  }
  stopAfterInputProblems(reporter, diagnostics, unopened);
  if (plan.readStdin) {
    // Standard input redirected from a file is that file: -f= must not
    // overwrite it.
    struct stat status {};
    if (fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
      inputs.files.push_back({"standard input", status.st_dev, status.st_ino});
    }
    diagnostics.fileName = "standard input";
    diagnostics.line = 1;
    startSourceFile(model.sourceFiles, "stdin");
    startLexer(lexer, STDIN_FILENO, "standard input");
    if (Outcome failure = parseInput(lexer, model, diagnostics, settings)) endRunWith(reporter, *failure);
    stopAfterInputProblems(reporter, diagnostics, 0);
  }
  applyConstants(model, settings.constantOverrides);
}
