/*
 * Prints a rewritten program, or a candidate's test program, to a file in the solver's dialect,
 * and builds the failures for files that cannot be opened or written. Elements gather in a
 * ProgramWriter's buffer, which flush moves to the descriptor, while text rendered earlier goes to
 * the descriptor directly. When openProgramFile has run first, writeProgram takes over its
 * descriptor and finishes that file. The failure builders read errno, so they have to be called
 * right after the call that failed.
 */
#include "backend/program_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "base/output.h"
#include "base/temporary_files.h"
#include "base/write_all.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/rewritten_program.h"

namespace {
// The size is tested after an element is printed, so the buffer can pass these 1048576 bytes by
// part of one element.
constexpr std::size_t flushThreshold = 1 << 20;

struct ProgramWriter {
  int fd = -1;
  std::string fileName;
  std::string buffer;
};

// False when the file could not take the text.
bool flush(ProgramWriter& writer) {
  if (!writeAll(writer.fd, writer.buffer)) return false;
  writer.buffer.clear();
  return true;
}

Failure writeFailed(ProgramWriter& writer) {
  // close may set errno itself, so the write's error is carried across it for writeFailure to
  // report.
  const int error = errno;
  close(writer.fd);
  errno = error;
  return writeFailure(writer.fileName);
}

// A group is rules or constraints still to be printed, then rendered text.
struct Group {
  std::span<const Rule> rules;
  std::span<const Constraint> constraints;
  // Null for a group without rendered text, such as a candidate's rules.
  const RenderedGroup* rendered;
  // writeProgram clears this for an empty group, which then gets neither a separator nor a line
  // end.
  bool written;
};

bool isEmpty(const Group& group) {
  return group.rules.empty() && group.constraints.empty() && (group.rendered == nullptr || isEmpty(*group.rendered));
}

// The elements of the group with separator between them. Rendered text
// already has the separator of the dialect in it and goes out as it is.
bool writeElements(ProgramWriter& writer, const Model& model, const Group& group, Dialect dialect,
                   std::string_view separator) {
  // Elements are written one by one so the buffer stays small.
  std::size_t total = group.rules.size() + group.constraints.size();
  for (std::size_t element = 0; element < total; ++element) {
    if (element > 0) writer.buffer += separator;
    // A group may fill rules or constraints but not both: total is their sum, so with both filled
    // the index would run past the end of rules.
    if (!group.rules.empty()) {
      printRule(writer.buffer, dialect, model.generated, group.rules[element]);
    } else {
      printConstraint(writer.buffer, dialect, model.generated, group.constraints[element]);
    }
    if (writer.buffer.size() >= flushThreshold && !flush(writer)) return false;
  }
  if (group.rendered == nullptr || isEmpty(*group.rendered)) return true;
  if (total > 0) writer.buffer += separator;
  // writeText bypasses the buffer, so what is buffered must reach the descriptor first or the file
  // would be out of order.
  if (!flush(writer)) return false;
  return writeText(*group.rendered, writer.fd);
}
}  // namespace

Outcome chooseProgramFile(std::string& path) {
  path = createTemporaryFile("temp", ".evo");
  if (path.empty()) return temporaryFileFailure(errno);
  return std::nullopt;
}

Failure temporaryFileFailure(int error) {
  return Failure{1, "Could not make a temporary file in " + temporaryDirectory() + ": " + std::strerror(error) +
                        ". Aborting."};
}

namespace {
// The system's reason for the failed call just made, as ": REASON".
std::string reasonNow() {
  // Read before the strings are built, which could change errno; with zero the message simply
  // names no reason.
  const int error = errno;
  return error != 0 ? std::string(": ") + std::strerror(error) : std::string();
}
}  // namespace

Failure openFailure(const std::string& fileName) {
  return Failure{1, "Could not open file " + fileName + reasonNow() + ". Aborting."};
}

Failure writeFailure(const std::string& fileName) {
  return Failure{1, "Could not write file " + fileName + reasonNow() + ". Aborting."};
}

namespace {
int openForWriting(const std::string& fileName) {
  // Text from an earlier file of this name is dropped, and close-on-exec keeps the descriptor out
  // of programs started later.
  return open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0664);
}
}  // namespace

bool openProgramFile(const EvaluationSettings& settings, RewrittenProgram& rewritten, const std::string& fileName) {
  int fd = openForWriting(fileName);
  if (fd < 0) return false;
  const std::string_view header = dialectText(dialectOf(settings.type)).header;
  if (!writeAll(fd, header)) {
    close(fd);
    return false;
  }
  // From here the descriptor belongs to the rules; writeProgram closes it as their spool.
  startWritingInto(rewritten.rules, fd, header.size());
  return true;
}

Outcome writeProgram(const EvaluationSettings& settings, const RewrittenProgram& rewritten, const std::string& fileName,
                     bool withMinimality, const std::vector<Rule>* candidateRules) {
  if (settings.keepProgramFile && settings.verbose) writeOutLine("Storing file " + fileName + " ...");
  ProgramWriter writer;
  writer.fileName = fileName;
  const Dialect dialect = dialectOf(settings.type);
  const DialectText& text = dialectText(dialect);
  // The rewritten program's rules (after the header) are in the file
  // already; a candidate's test program is a file of its own.
  const bool candidate = candidateRules != nullptr;
  const bool opened = rewritten.rules.spoolIsOutput && !candidate;
  bool temporaryCandidate = !settings.keepProgramFile && candidate;
  if (opened) {
    writer.fd = rewritten.rules.spool;
  } else if (temporaryCandidate) {
    // A candidate's file that is not kept is made as a temporary file under the given name; one
    // that is kept is opened like any other.
    writer.fd = createNamedTemporaryFile(fileName);
  } else {
    writer.fd = openForWriting(fileName);
  }
  if (writer.fd < 0) return openFailure(fileName);

  const std::string_view separator = text.separator;
  static const std::vector<Rule> noRules;
  const std::vector<Rule>& candidates = candidateRules ? *candidateRules : noRules;
  // The order here is the order in the file. A candidate's rules appear only with withMinimality
  // set, like the two global minimality groups.
  Group groups[] = {
      {{}, {}, &rewritten.rules, true},
      {{}, {}, &rewritten.globalMinimalityRules, withMinimality},
      {candidates, {}, nullptr, withMinimality},
      {{}, rewritten.model.rewrittenConstraints, &rewritten.consistencyConstraints, true},
      {{}, {}, &rewritten.globalMinimalityConstraints, withMinimality},
  };
  for (auto& group : groups) {
    if (isEmpty(group)) group.written = false;
  }

  // openProgramFile has already put the header into a file it opened.
  if (!opened) writer.buffer += text.header;
  for (std::size_t index = 0; index < std::size(groups); ++index) {
    const Group& group = groups[index];
    if (!group.written) continue;
    if (!writeElements(writer, rewritten.model, group, dialect, separator)) return writeFailed(writer);
    // A separator follows a group only if another will be printed. With just the first and fourth
    // groups filled, the first gets one and the fourth gets none.
    bool laterGroup = false;
    for (std::size_t later = index + 1; later < std::size(groups); ++later) laterGroup |= groups[later].written;
    if (text.separatesGroups && laterGroup) writer.buffer += separator;
    writer.buffer += '\n';
  }
  writer.buffer += text.trailer;
  if (!flush(writer)) return writeFailed(writer);
  // A write error may surface only at close. The descriptor is given up by then, so writeFailed,
  // which closes it again, must not be used.
  if (close(writer.fd) != 0) return writeFailure(fileName);
  return std::nullopt;
}
