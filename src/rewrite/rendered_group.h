#pragma once
// A list of program elements (rules or constraints) kept as the text the
// program file gets, rendered once when the element is made: writing the
// program, again for every candidate, copies text instead of walking rule
// records, and an element costs its text and a byte or two. The text grows in
// small chunks, so it never has to be copied to grow; a group that spools
// hands each full chunk to an unnamed temporary file, or straight to the
// program file, so that a large program's text is not held in memory at all.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rewrite/element_lengths.h"

// A group owns its spool: moving hands it on, and the group's end closes it,
// so that a run's (or a test's) groups leave no descriptor behind.
struct RenderedGroup {
  // The text after what was spooled: all of it when nothing was.
  std::vector<std::string> chunks;
  ElementLengths lengths;  // of each element's text, in order
  std::string_view separator = "\n";  // between elements, as the program file has it
  int spool = -1;  // the unnamed file of the spooled text, or -1
  std::size_t spooled = 0;  // bytes of text in the spool
  // The spool is an output file the group does not own: its text begins at
  // spoolStart there, is already where it goes and is never read back.
  bool spoolIsOutput = false;
  std::size_t spoolStart = 0;

  RenderedGroup() = default;
  RenderedGroup(const RenderedGroup&) = delete;
  RenderedGroup& operator=(const RenderedGroup&) = delete;
  RenderedGroup(RenderedGroup&& other) noexcept;
  RenderedGroup& operator=(RenderedGroup&& other) noexcept;
  ~RenderedGroup();
};

// Elements rendered away from their group (on another thread), each with
// the group's separator before it, and the length of each element's text.
struct RenderedText {
  std::string text;
  std::vector<uint32_t> lengths;
};

// Appends an element to rendered as addRendered does to a group.
template <typename Render>
void addRendered(RenderedText& rendered, std::string_view separator, Render render);
void clear(RenderedText& rendered);
// Appends the elements of rendered to group, in order, as if each had been
// added with addRendered; rendered's separator is the group's.
void appendRendered(RenderedGroup& group, std::string_view separator, const RenderedText& rendered);
// The same for several, in order: a spooling group takes them all into its
// spool at once.
void appendRendered(RenderedGroup& group, std::string_view separator, std::span<const RenderedText* const> rendered);

// From now on full chunks go to an unnamed temporary file; where none can
// be made the text stays in memory.
void startSpooling(RenderedGroup& group);
// From now on full chunks go to fd, which stays the caller's, from offset
// start on. Nothing may read the text back (forEachPiece, appendJoined);
// writeText(group, fd) then writes only what is still in memory.
void startWritingInto(RenderedGroup& group, int fd, std::size_t start);

// Appends an element: the separator (before all but the first), then what
// render appends to the text it is given. Gives where the element's text
// begins in that text.
template <typename Render>
std::size_t addRendered(RenderedGroup& group, std::string_view separator, Render render);

std::size_t elementCount(const RenderedGroup& group);
bool isEmpty(const RenderedGroup& group);
// Hands the whole text to write piece by piece, in order; false when
// write says so or the spool cannot be read.
template <typename Write>
bool forEachPiece(const RenderedGroup& group, Write write);
// The whole text to the end of the file fd, in order: the spooled text
// copied within the kernel where it can be. False when fd takes no more or
// the spool cannot be read. When fd is the group's output, the text in
// memory goes after the spooled text there, and fd's offset after it.
bool writeText(const RenderedGroup& group, int fd);
// The elements joined by sep (the listing of -debug has "\n" between rules
// in every dialect).
bool appendJoined(std::string& out, const RenderedGroup& group, std::string_view sep);
std::string joinedText(const RenderedGroup& group, std::string_view sep = "\n");
void release(RenderedGroup& group);

namespace rendered_group_detail {
// The chunk the next element goes to.
std::string& chunkForNext(RenderedGroup& group);
// The next piece of spooled text from offset on into buffer; empty at the
// end, false on a failed read.
bool readSpool(const RenderedGroup& group, std::size_t offset, std::string& buffer);
}  // namespace rendered_group_detail

template <typename Render>
std::size_t addRendered(RenderedGroup& group, std::string_view separator, Render render) {
  std::string& chunk = rendered_group_detail::chunkForNext(group);
  group.separator = separator;
  if (group.lengths.count != 0) chunk += separator;
  const std::size_t start = chunk.size();
  render(chunk);
  appendLength(group.lengths, chunk.size() - start);
  return start;
}

template <typename Render>
void addRendered(RenderedText& rendered, std::string_view separator, Render render) {
  rendered.text += separator;
  const std::size_t start = rendered.text.size();
  render(rendered.text);
  rendered.lengths.push_back(static_cast<uint32_t>(rendered.text.size() - start));
}

template <typename Write>
bool forEachPiece(const RenderedGroup& group, Write write) {
  std::string buffer;
  for (std::size_t offset = 0; offset < group.spooled; offset += buffer.size()) {
    if (!rendered_group_detail::readSpool(group, offset, buffer)) return false;
    if (!write(std::string_view(buffer))) return false;
  }
  for (const std::string& chunk : group.chunks) {
    if (!write(std::string_view(chunk))) return false;
  }
  return true;
}
