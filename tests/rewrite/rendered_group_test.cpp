#include "rewrite/rendered_group.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Enough elements to fill several chunks, so that joining and writing meet
// elements on both sides of every chunk boundary.
RenderedGroup manyElements(std::string_view separator, std::size_t count, std::string& expected,
                           std::string_view joinedBy) {
  RenderedGroup group;
  for (std::size_t at = 0; at < count; ++at) {
    std::string element = "p" + std::to_string(at) + "(a) :- q" + std::to_string(at % 7) + ".";
    addRendered(group, separator, [&element](std::string& out) { out += element; });
    if (at > 0) expected += joinedBy;
    expected += element;
  }
  return group;
}

TEST(RenderedGroup, JoinsAndWritesAcrossChunks) {
  for (std::string_view separator : {std::string_view("\n"), std::string_view(",\n")}) {
    std::string joined;
    std::string written;
    RenderedGroup group = manyElements(separator, 20000, joined, "\n");
    manyElements(separator, 20000, written, separator);
    ASSERT_GT(group.chunks.size(), 2u);
    EXPECT_EQ(elementCount(group), 20000u);
    EXPECT_EQ(joinedText(group), joined);
    std::string out;
    EXPECT_TRUE(forEachChunk(group, [&out](std::string_view chunk) {
      out += chunk;
      return true;
    }));
    EXPECT_EQ(out, written);
  }
}

TEST(RenderedGroup, EmptyAndReleased) {
  RenderedGroup group;
  EXPECT_TRUE(isEmpty(group));
  EXPECT_EQ(joinedText(group), "");
  std::size_t start = addRendered(group, "\n", [](std::string& out) { out += "a."; });
  EXPECT_EQ(start, 0u);
  start = addRendered(group, "\n", [](std::string& out) { out += "b."; });
  EXPECT_EQ(start, 3u);  // after "a." and its separator
  EXPECT_EQ(joinedText(group, ", "), "a., b.");
  release(group);
  EXPECT_TRUE(isEmpty(group));
  EXPECT_TRUE(group.chunks.empty());
}
}  // namespace
