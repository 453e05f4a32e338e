#include "input/input_part.h"

#include <unistd.h>

#include <cstddef>

#include "input/diagnostics.h"

namespace {
// The first byte at or after offset that is no blank, line end or comment;
// none when the bytes looked at run out first.
struct FirstByte {
  bool found = false;
  char byte = 0;
};

// A guess needs no more than the first few blocks.
FirstByte firstSignificantByte(int fd, uint64_t offset, uint64_t size) {
  char bytes[4096];
  bool inComment = false;
  for (int block = 0; block < 16 && offset < size; ++block) {
    ssize_t got = pread(fd, bytes, sizeof bytes, static_cast<off_t>(offset));
    if (got <= 0) return {};
    for (ssize_t at = 0; at < got; ++at) {
      const char c = bytes[at];
      if (inComment) {
        inComment = c != '\n';
      } else if (c == '%') {
        inComment = true;
      } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
        return {true, c};
      }
    }
    offset += static_cast<uint64_t>(got);
  }
  return {};
}
}  // namespace

InputPosition guessPartStart(const PartSource& source, uint64_t offset) {
  FirstByte first = firstSignificantByte(source.fd, offset, source.size);
  return first.found && first.byte == '{' ? InputPosition::BetweenBlocks : InputPosition::InBlock;
}

void readInputPart(InputPart& part, const PartSource& source, Lexer& lexer) {
  Model& model = part.model;
  if (source.builtins) registerBuiltins(model);
  model.sourceFiles.current = source.sourceFile;
  model.updateSequence.programs.emplace_back();  // the program open at the start
  if (part.start == 0) {
    part.from = InputPosition::Start;
  } else if (!source.blocks) {
    part.from = InputPosition::InFlatProgram;
  } else {
    part.from = guessPartStart(source, part.start);
  }
  Diagnostics diagnostics;
  diagnostics.withhold = true;
  diagnostics.line = 1;
  startLexerOnPart(lexer, source.fd, part.start, part.end, true);
  const bool partial = part.end < source.size;
  Outcome failure = parseInputPart(lexer, model, diagnostics, source.settings, part.from, partial, part.reached);
  if (failure || lexer.partUnread) part.reached.reset();
  part.quiet = part.reached && !diagnostics.withheld && diagnostics.errorCount == 0;
  part.lineEnds = diagnostics.line - 1;
}
