#pragma once
// A list of program elements (rules or constraints) kept as the text the
// program file gets, rendered once when the element is made: writing the
// program, again for every candidate, copies text instead of walking rule
// records, and an element costs its text and four bytes. The text is held in
// small chunks, so that a large program never has to be copied to grow.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RenderedGroup {
  std::vector<std::string> chunks;
  std::vector<uint32_t> lengths;  // of each element's text, in order
  std::string_view separator = "\n";  // between elements, as the program file has it
};

// Appends an element: the separator (before all but the first), then what
// render appends to the text it is given. Gives where the element's text
// begins in that text.
template <typename Render>
std::size_t addRendered(RenderedGroup& group, std::string_view separator, Render render);

std::size_t elementCount(const RenderedGroup& group);
bool isEmpty(const RenderedGroup& group);
// The elements joined by sep (the listing of -debug has "\n" between rules
// in every dialect).
void appendJoined(std::string& out, const RenderedGroup& group, std::string_view sep);
std::string joinedText(const RenderedGroup& group, std::string_view sep = "\n");
// Hands the text to write chunk by chunk; stops at the first false.
template <typename Write>
bool forEachChunk(const RenderedGroup& group, Write write) {
  for (const std::string& chunk : group.chunks) {
    if (!write(std::string_view(chunk))) return false;
  }
  return true;
}
void release(RenderedGroup& group);

namespace rendered_group_detail {
// The chunk the next element goes to.
std::string& chunkForNext(RenderedGroup& group);
}  // namespace rendered_group_detail

template <typename Render>
std::size_t addRendered(RenderedGroup& group, std::string_view separator, Render render) {
  std::string& chunk = rendered_group_detail::chunkForNext(group);
  group.separator = separator;
  if (!group.lengths.empty()) chunk += separator;
  const std::size_t start = chunk.size();
  render(chunk);
  group.lengths.push_back(static_cast<uint32_t>(chunk.size() - start));
  return start;
}
