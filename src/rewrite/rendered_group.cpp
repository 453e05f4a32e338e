#include "rewrite/rendered_group.h"

namespace {
// Below malloc's threshold for mapping a block of its own: the chunks then
// reuse the memory of the update programs' rules, released as they are
// rewritten, instead of adding to it.
constexpr std::size_t chunkSize = std::size_t{56} << 10;
}  // namespace

namespace rendered_group_detail {
std::string& chunkForNext(RenderedGroup& group) {
  if (group.chunks.empty() || group.chunks.back().size() >= chunkSize) {
    group.chunks.emplace_back().reserve(chunkSize + chunkSize / 8);
  }
  return group.chunks.back();
}
}  // namespace rendered_group_detail

std::size_t elementCount(const RenderedGroup& group) { return group.lengths.size(); }

bool isEmpty(const RenderedGroup& group) { return group.lengths.empty(); }

void appendJoined(std::string& out, const RenderedGroup& group, std::string_view sep) {
  // Every element but the very first has the group's separator before it.
  std::size_t element = 0;
  for (const std::string& chunk : group.chunks) {
    std::size_t at = 0;
    while (at < chunk.size()) {
      if (element > 0) {
        at += group.separator.size();
        out += sep;
      }
      out.append(chunk, at, group.lengths[element]);
      at += group.lengths[element];
      ++element;
    }
  }
}

std::string joinedText(const RenderedGroup& group, std::string_view sep) {
  std::string text;
  appendJoined(text, group, sep);
  return text;
}

void release(RenderedGroup& group) { group = RenderedGroup{}; }
