#include "rewrite/rendered_group.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <utility>

#include "base/temporary_files.h"
#include "base/write_all.h"

namespace {
// Below malloc's threshold for mapping a block of its own: the chunks then
// reuse the memory of the update programs' rules, released as they are
// rewritten, instead of adding to it.
constexpr std::size_t chunkSize = std::size_t{56} << 10;
// What is read back from the spool at a time: like a chunk, below malloc's
// threshold for mapping, so that writing the program reuses memory the
// rewriting released instead of adding a block at the end of the run.
constexpr std::size_t readSize = std::size_t{64} << 10;
}  // namespace

RenderedGroup::RenderedGroup(RenderedGroup&& other) noexcept
    : chunks(std::move(other.chunks)),
      lengths(std::move(other.lengths)),
      separator(other.separator),
      spool(std::exchange(other.spool, -1)),
      spooled(std::exchange(other.spooled, 0)),
      spoolIsOutput(std::exchange(other.spoolIsOutput, false)),
      spoolStart(std::exchange(other.spoolStart, 0)) {}

RenderedGroup& RenderedGroup::operator=(RenderedGroup&& other) noexcept {
  if (this == &other) return *this;
  if (spool >= 0 && !spoolIsOutput) close(spool);
  chunks = std::move(other.chunks);
  lengths = std::move(other.lengths);
  separator = other.separator;
  spool = std::exchange(other.spool, -1);
  spooled = std::exchange(other.spooled, 0);
  spoolIsOutput = std::exchange(other.spoolIsOutput, false);
  spoolStart = std::exchange(other.spoolStart, 0);
  return *this;
}

RenderedGroup::~RenderedGroup() {
  if (spool >= 0 && !spoolIsOutput) close(spool);
}

void startSpooling(RenderedGroup& group) {
  if (group.spool < 0) group.spool = createUnnamedTemporaryFile();
}

void startWritingInto(RenderedGroup& group, int fd, std::size_t start) {
  if (group.spool >= 0 && !group.spoolIsOutput) close(group.spool);
  group.spool = fd;
  group.spoolIsOutput = true;
  group.spoolStart = start;
}

namespace {
// Pieces of text after the spooled text, in order; false, with nothing
// counted as spooled, when the spool takes no more. Written at their
// offset, so a failed write leaves no gap behind the text that counts.
bool spoolPieces(RenderedGroup& group, std::vector<iovec>& pieces) {
  std::size_t total = 0, done = 0;
  for (const iovec& piece : pieces) total += piece.iov_len;
  std::size_t first = 0;  // the first piece not written whole
  while (first < pieces.size()) {
    const int count = static_cast<int>(std::min<std::size_t>(pieces.size() - first, IOV_MAX));
    ssize_t wrote = pwritev(group.spool, pieces.data() + first, count,
                            static_cast<off_t>(group.spoolStart + group.spooled + done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
    // Past what was written: whole pieces, then into the next one.
    for (auto left = static_cast<std::size_t>(wrote); left > 0;) {
      iovec& piece = pieces[first];
      const std::size_t taken = std::min(left, piece.iov_len);
      piece.iov_base = static_cast<char*>(piece.iov_base) + taken;
      piece.iov_len -= taken;
      left -= taken;
      if (piece.iov_len == 0) ++first;
    }
    while (first < pieces.size() && pieces[first].iov_len == 0) ++first;
  }
  group.spooled += total;
  return true;
}

bool spoolText(RenderedGroup& group, std::string_view text) {
  std::vector<iovec> pieces{{const_cast<char*>(text.data()), text.size()}};
  return spoolPieces(group, pieces);
}

// Appends an element's text to the chunks in memory.
void appendInMemory(RenderedGroup& group, std::string_view separator, const RenderedText& rendered) {
  if (rendered.lengths.empty()) return;
  std::string_view text = rendered.text;
  // The very first element of a group has no separator before it.
  if (group.lengths.count == 0) text.remove_prefix(separator.size());
  group.separator = separator;
  for (uint32_t length : rendered.lengths) appendLength(group.lengths, length);
  while (!text.empty()) {
    std::string& chunk = rendered_group_detail::chunkForNext(group);
    // The chunk given is never full.
    const std::size_t taken = std::min(text.size(), chunkSize - chunk.size());
    chunk.append(text.substr(0, taken));
    text.remove_prefix(taken);
  }
}
}  // namespace

namespace rendered_group_detail {
std::string& chunkForNext(RenderedGroup& group) {
  if (!group.chunks.empty() && group.chunks.back().size() >= chunkSize) {
    // A full chunk goes to the spool and its block is filled anew; should
    // the spool take no more, the text goes on in memory.
    std::string& full = group.chunks.back();
    if (group.spool >= 0 && group.chunks.size() == 1 && spoolText(group, full)) {
      full.clear();
      return full;
    }
  }
  if (group.chunks.empty() || group.chunks.back().size() >= chunkSize) {
    group.chunks.emplace_back().reserve(chunkSize + chunkSize / 8);
  }
  return group.chunks.back();
}

bool readSpool(const RenderedGroup& group, std::size_t offset, std::string& buffer) {
  buffer.resize(std::min(readSize, group.spooled - offset));
  std::size_t got = 0;
  while (got < buffer.size()) {
    ssize_t count = pread(group.spool, buffer.data() + got, buffer.size() - got, static_cast<off_t>(offset + got));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    got += static_cast<std::size_t>(count);
  }
  return true;
}
}  // namespace rendered_group_detail

void clear(RenderedText& rendered) {
  rendered.text.clear();
  rendered.lengths.clear();
}

void appendRendered(RenderedGroup& group, std::string_view separator, const RenderedText& rendered) {
  const RenderedText* one = &rendered;
  appendRendered(group, separator, std::span(&one, 1));
}

void appendRendered(RenderedGroup& group, std::string_view separator, std::span<const RenderedText* const> rendered) {
  // A spooling group with nothing in memory beyond its one chunk takes the
  // texts straight into its spool, after that chunk.
  if (group.spool < 0 || group.chunks.size() > 1) {
    for (const RenderedText* text : rendered) appendInMemory(group, separator, *text);
    return;
  }
  std::vector<iovec> pieces;
  pieces.reserve(rendered.size() + 1);
  if (!group.chunks.empty() && !group.chunks.front().empty()) {
    std::string& chunk = group.chunks.front();
    pieces.push_back({chunk.data(), chunk.size()});
  }
  bool first = group.lengths.count == 0;
  for (const RenderedText* text : rendered) {
    if (text->lengths.empty()) continue;
    std::string_view piece = text->text;
    // The very first element of a group has no separator before it.
    if (first) piece.remove_prefix(separator.size());
    first = false;
    pieces.push_back({const_cast<char*>(piece.data()), piece.size()});
  }
  if (spoolPieces(group, pieces)) {
    if (!group.chunks.empty()) group.chunks.front().clear();
    group.separator = separator;
    for (const RenderedText* text : rendered) {
      for (uint32_t length : text->lengths) appendLength(group.lengths, length);
    }
    return;
  }
  // The spool takes no more: the text goes on in memory.
  for (const RenderedText* text : rendered) appendInMemory(group, separator, *text);
}

bool writeText(const RenderedGroup& group, int fd) {
  if (group.spoolIsOutput && fd == group.spool) {
    if (lseek(fd, static_cast<off_t>(group.spoolStart + group.spooled), SEEK_SET) < 0) return false;
    for (const std::string& chunk : group.chunks) {
      if (!writeAll(fd, chunk)) return false;
    }
    return true;
  }
  loff_t from = 0;
  while (static_cast<std::size_t>(from) < group.spooled) {
    ssize_t copied = copy_file_range(group.spool, &from, fd, nullptr, group.spooled - static_cast<std::size_t>(from), 0);
    if (copied < 0 && errno == EINTR) continue;
    if (copied <= 0) break;  // not between these files: copied through memory below
  }
  std::string buffer;
  for (auto offset = static_cast<std::size_t>(from); offset < group.spooled; offset += buffer.size()) {
    if (!rendered_group_detail::readSpool(group, offset, buffer)) return false;
    if (!writeAll(fd, buffer)) return false;
  }
  for (const std::string& chunk : group.chunks) {
    if (!writeAll(fd, chunk)) return false;
  }
  return true;
}

std::size_t elementCount(const RenderedGroup& group) { return group.lengths.count; }

bool isEmpty(const RenderedGroup& group) { return group.lengths.count == 0; }

bool appendJoined(std::string& out, const RenderedGroup& group, std::string_view sep) {
  // Every element but the very first has the group's separator before it;
  // an element or a separator may run over from one piece into the next.
  std::size_t element = 0;
  std::size_t separatorLeft = 0;
  LengthReader lengths = readLengths(group.lengths);
  const std::size_t elements = group.lengths.count;
  std::size_t textLeft = elements == 0 ? 0 : nextLength(lengths);
  return forEachPiece(group, [&](std::string_view piece) {
    while (!piece.empty()) {
      if (separatorLeft > 0) {
        std::size_t skipped = std::min(separatorLeft, piece.size());
        piece.remove_prefix(skipped);
        separatorLeft -= skipped;
        continue;
      }
      std::size_t taken = std::min(textLeft, piece.size());
      if (taken == 0 && element + 1 >= elements) break;  // nothing is after the last element
      out.append(piece.substr(0, taken));
      piece.remove_prefix(taken);
      textLeft -= taken;
      if (textLeft == 0 && element + 1 < elements) {
        ++element;
        out += sep;
        separatorLeft = group.separator.size();
        textLeft = nextLength(lengths);
      }
    }
    return true;
  });
}

std::string joinedText(const RenderedGroup& group, std::string_view sep) {
  std::string text;
  appendJoined(text, group, sep);
  return text;
}

void release(RenderedGroup& group) { group = RenderedGroup{}; }
