#include "rewrite/rendered_group.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "base/temporary_files.h"

namespace {
// Enough elements to fill several chunks, so that joining and writing meet
// elements on both sides of every chunk boundary.
RenderedGroup manyElements(RenderedGroup group, std::string_view separator, std::size_t count, std::string& expected,
                           std::string_view joinedBy) {
  for (std::size_t at = 0; at < count; ++at) {
    std::string element = "p" + std::to_string(at) + "(a) :- q" + std::to_string(at % 7) + ".";
    addRendered(group, separator, [&element](std::string& out) { out += element; });
    if (at > 0) expected += joinedBy;
    expected += element;
  }
  return group;
}

// In memory or spooled, the same text comes back, joined or as written.
TEST(RenderedGroup, JoinsAndWritesAcrossChunks) {
  for (bool spooling : {false, true}) {
    for (std::string_view separator : {std::string_view("\n"), std::string_view(",\n")}) {
      std::string joined;
      std::string written;
      RenderedGroup group;
      if (spooling) startSpooling(group);
      group = manyElements(std::move(group), separator, 60000, joined, "\n");
      manyElements(RenderedGroup{}, separator, 60000, written, separator);
      if (spooling) {
        EXPECT_GT(group.spooled, 0u);
        EXPECT_EQ(group.chunks.size(), 1u);
      } else {
        EXPECT_GT(group.chunks.size(), 2u);
      }
      EXPECT_EQ(elementCount(group), 60000u);
      EXPECT_EQ(joinedText(group), joined);
      std::string out;
      EXPECT_TRUE(forEachPiece(group, [&out](std::string_view piece) {
        out += piece;
        return true;
      }));
      EXPECT_EQ(out, written);
      release(group);
    }
  }
}

std::string piecesOf(const RenderedGroup& group) {
  std::string text;
  EXPECT_TRUE(forEachPiece(group, [&text](std::string_view piece) {
    text += piece;
    return true;
  }));
  return text;
}

// What writeText puts into a file of its own.
std::string writtenText(const RenderedGroup& group) {
  int fd = createUnnamedTemporaryFile();
  EXPECT_GE(fd, 0);
  EXPECT_TRUE(writeText(group, fd));
  std::string text(static_cast<std::size_t>(lseek(fd, 0, SEEK_CUR)), '\0');
  EXPECT_EQ(pread(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
  close(fd);
  return text;
}

// Elements written apart in slices of every size and appended, some added
// one by one between them, give the group that adding them all one by one
// gives: in memory, spooled, and with a spool that takes nothing.
TEST(RenderedGroup, AppendedSlicesAreAddedElements) {
  for (int spool : {0, 1, 2}) {
    for (std::string_view separator : {std::string_view("\n"), std::string_view(",\n")}) {
      RenderedGroup added, appended;
      if (spool == 1) {
        startSpooling(added);
        startSpooling(appended);
      } else if (spool == 2) {
        appended.spool = open("/dev/full", O_WRONLY | O_CLOEXEC);
      }
      std::size_t element = 0;
      auto render = [&element](std::string& out) { out += "q" + std::to_string(element) + "(X) :- r(X)."; };
      for (std::size_t slice : {1, 7, 0, 3000, 1, 9000, 20000, 2, 5000}) {
        RenderedText text;
        for (std::size_t at = 0; at < slice; ++at, ++element) {
          addRendered(added, separator, render);
          addRendered(text, separator, render);
        }
        appendRendered(appended, separator, text);
        // One by one between the slices.
        addRendered(added, separator, render);
        addRendered(appended, separator, render);
        ++element;
      }
      if (spool == 1) {
        EXPECT_GT(appended.spooled, 0u);
      } else if (spool == 2) {
        EXPECT_EQ(appended.spooled, 0u);
      }
      EXPECT_EQ(elementCount(appended), elementCount(added));
      EXPECT_EQ(joinedText(appended, "\n"), joinedText(added, "\n"));
      const std::string text = piecesOf(added);
      EXPECT_EQ(piecesOf(appended), text);
      EXPECT_EQ(writtenText(appended), text);
      EXPECT_EQ(writtenText(added), text);
    }
  }
}

// A spool that takes nothing (a full disk) leaves the text in memory.
TEST(RenderedGroup, SpoolThatFailsKeepsTheTextInMemory) {
  RenderedGroup group;
  group.spool = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(group.spool, 0);
  std::string joined;
  group = manyElements(std::move(group), "\n", 20000, joined, "\n");
  EXPECT_EQ(group.spooled, 0u);
  EXPECT_GT(group.chunks.size(), 2u);
  EXPECT_EQ(joinedText(group), joined);
  release(group);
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

// A group's spool moves with it and is closed at its end, so that a test or
// a run that makes many groups does not run out of descriptors.
TEST(RenderedGroup, OwnsItsSpool) {
  int fd = -1;
  {
    RenderedGroup group;
    startSpooling(group);
    fd = group.spool;
    ASSERT_GE(fd, 0);
    RenderedGroup moved = std::move(group);
    EXPECT_EQ(group.spool, -1);
    EXPECT_EQ(moved.spool, fd);
    EXPECT_NE(fcntl(fd, F_GETFD), -1);
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}
}  // namespace
