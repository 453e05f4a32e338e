/*
 * Reads one byte range of an input into a separate model and records whether the result can stand
 * as it is. findFirstToken comes first, since readInputPart guesses from its result where a part
 * begins. A part that parsed without a report then trades its name tables for compact lists; any
 * other keeps its tables and is left marked as not quiet.
 */
#include "input/input_part.h"

#include <unistd.h>

#include <cstddef>

#include "input/diagnostics.h"

namespace {
// The first byte from offset on up to end that is no blank, line end or
// comment, if any; exhausted when every byte up to end was looked at.
struct FirstByte {
  bool found = false;
  bool exhausted = false;
  uint64_t offset = 0;
  char byte = 0;
};

// A guess needs no more than the first few blocks.
FirstByte firstSignificantByte(int fd, uint64_t offset, uint64_t end) {
  char bytes[4096];
  bool inComment = false;
  for (int block = 0; block < 16 && offset < end; ++block) {
    const std::size_t wanted = end - offset < sizeof bytes ? static_cast<std::size_t>(end - offset) : sizeof bytes;
    ssize_t got = pread(fd, bytes, wanted, static_cast<off_t>(offset));
    // Neither found nor exhausted: a range that could not be read is not taken for an empty one.
    if (got <= 0) return {};
    for (ssize_t at = 0; at < got; ++at) {
      const char c = bytes[at];
      if (inComment) {
        inComment = c != '\n';
      } else if (c == '%') {
        inComment = true;
      } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
        return {true, false, offset + static_cast<uint64_t>(at), c};
      }
    }
    // A read may return less than wanted, so the next one starts after the bytes received;
    // inComment carries over the seam.
    offset += static_cast<uint64_t>(got);
  }
  // Stopping after 16 blocks, 64 KB at most, with bytes left is not exhausted.
  return {false, offset >= end, offset, 0};
}

void reserveNames(PartNames& names, const std::vector<std::string_view>& all, int32_t first) {
  std::size_t bytes = 0;
  for (std::size_t at = static_cast<std::size_t>(first); at < all.size(); ++at) bytes += all[at].size();
  const std::size_t count = all.size() - static_cast<std::size_t>(first);
  names.text.reserve(bytes);
  names.ends.reserve(count);
}

// Only ends are stored, as each name starts where the one before it ends: "ab" and "c" give text
// "abc" with ends 2 and 3.
void keepName(PartNames& names, std::string_view name) {
  names.text += name;
  names.ends.push_back(static_cast<uint32_t>(names.text.size()));
}
}  // namespace

void findFirstToken(PartSource& source) {
  FirstByte first = firstSignificantByte(source.fd, 0, source.size);
  source.firstToken = first.found ? first.offset : source.size;
  source.blocks = first.found && first.byte == '{';
}

void readInputPart(InputPart& part, const PartSource& source, Lexer& lexer) {
  Model& model = part.model;
  if (source.builtins) registerBuiltins(model);
  model.sourceFiles.current = source.sourceFile;
  model.updateSequence.programs.emplace_back();  // the program open at the start
  const FirstByte first = firstSignificantByte(source.fd, part.start, part.end);
  const bool partial = part.end < source.size;
  // With the first token at 120, a part from 100 is still at the start. One from 5000 lies in a
  // flat program, unless that token is "{": then its own first byte decides between a new block
  // and the inside of one.
  if (part.start <= source.firstToken) {
    part.from = InputPosition::Start;
  } else if (!source.blocks) {
    part.from = InputPosition::InFlatProgram;
  } else {
    part.from = first.found && first.byte == '{' ? InputPosition::BetweenBlocks : InputPosition::InBlock;
  }
  Diagnostics diagnostics;
  diagnostics.withhold = true;
  diagnostics.line = 1;
  startLexerOnPart(lexer, source.fd, part.start, part.end, true);
  Outcome failure = parseInputPart(lexer, model, diagnostics, source.settings, part.from, partial, part.reached);
  // A part cut short by a failed read may still have parsed, so its end position is discarded,
  // which also keeps it from being quiet.
  if (failure || lexer.source.unread) part.reached.reset();
  part.quiet = part.reached && !diagnostics.withheld && diagnostics.errorCount == 0;
  part.emptyBetween = part.quiet && partial && first.exhausted;
  part.lineEnds = diagnostics.line - 1;
  if (!part.quiet) return;
  // Each list is made at its size: grown step by step, each would leave
  // the memory of its steps behind in the thread's heap.
  reserveNames(part.predicates, model.predicates.names, model.builtinCount);
  part.predicates.arities.reserve(static_cast<std::size_t>(count(model.predicates) - model.builtinCount));
  reserveNames(part.constants, model.constants.names, 0);
  for (int32_t at = model.builtinCount; at < count(model.predicates); ++at) {
    keepName(part.predicates, nameOf(model.predicates, at));
    part.predicates.arities.push_back(arityOf(model.predicates, at));
  }
  for (int32_t at = 0; at < count(model.constants); ++at) keepName(part.constants, nameOf(model.constants, at));
  // The tables can go only now, after the loops above have copied each name's bytes out of them.
  model.predicates = PredicateTable{};
  model.constants = ConstantTable{};
}
