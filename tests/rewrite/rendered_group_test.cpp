#include "rewrite/rendered_group.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/temporary_files.h"
#include "base/write_all.h"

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
// Adds the same elements to group, a slice at a time with one element alone
// after each, and to reference one by one.
// With together, the slices between two such elements are appended at
// once, a few at a time.
void addInSlices(RenderedGroup& group, RenderedGroup& reference, std::string_view separator,
                 std::initializer_list<std::size_t> slices, bool together = false) {
  std::size_t element = 0;
  auto render = [&element](std::string& out) { out += "q" + std::to_string(element) + "(X) :- r(X)."; };
  std::vector<RenderedText> texts;
  auto appendTexts = [&] {
    std::vector<const RenderedText*> pointers;
    for (const RenderedText& text : texts) pointers.push_back(&text);
    appendRendered(group, separator, pointers);
    texts.clear();
    addRendered(reference, separator, render);
    addRendered(group, separator, render);
    ++element;
  };
  for (std::size_t slice : slices) {
    RenderedText& text = texts.emplace_back();
    for (std::size_t at = 0; at < slice; ++at, ++element) {
      addRendered(reference, separator, render);
      addRendered(text, separator, render);
    }
    if (!together) {
      appendRendered(group, separator, text);
      texts.clear();
      addRendered(reference, separator, render);
      addRendered(group, separator, render);
      ++element;
    } else if (texts.size() == 3) {
      appendTexts();
    }
  }
  if (!texts.empty()) appendTexts();
}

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

// Elements written apart in slices of every size and appended, alone or a
// few at once, some added one by one between them, give the group that adding them all one by one
// gives: in memory, spooled, and with a spool that takes nothing.
TEST(RenderedGroup, AppendedSlicesAreAddedElements) {
  for (int spool : {0, 1, 2}) {
    for (bool together : {false, true}) {
    for (std::string_view separator : {std::string_view("\n"), std::string_view(",\n")}) {
      RenderedGroup added, appended;
      if (spool == 1) {
        startSpooling(added);
        startSpooling(appended);
      } else if (spool == 2) {
        appended.spool = open("/dev/full", O_WRONLY | O_CLOEXEC);
      }
      addInSlices(appended, added, separator, {0, 1, 7, 0, 3000, 1, 9000, 20000, 2, 5000}, together);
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

// A group writing into an output file puts its full chunks there from start
// on, behind what the file had, and writeText adds the rest after them: the
// file gets the very text of a group held in memory, and stays the caller's.
TEST(RenderedGroup, WritesIntoItsOutputFile) {
  for (std::string_view separator : {std::string_view("\n"), std::string_view(",\n")}) {
    for (std::string_view header : {std::string_view(""), std::string_view("@SET FUNCTION\n@LP({\n")}) {
      const int fd = createUnnamedTemporaryFile();
      ASSERT_GE(fd, 0);
      ASSERT_TRUE(writeAll(fd, header));
      RenderedGroup group, inMemory;
      startWritingInto(group, fd, header.size());
      addInSlices(group, inMemory, separator, {1, 9000, 0, 20000, 3});
      std::string ignored;
      group = manyElements(std::move(group), separator, 5000, ignored, separator);
      inMemory = manyElements(std::move(inMemory), separator, 5000, ignored, separator);
      EXPECT_GT(group.spooled, 0u);
      EXPECT_EQ(group.chunks.size(), 1u);
      EXPECT_EQ(elementCount(group), elementCount(inMemory));
      EXPECT_TRUE(writeText(group, fd));
      ASSERT_TRUE(writeAll(fd, "\n})\n"));
      release(group);
      EXPECT_NE(fcntl(fd, F_GETFD), -1);
      const std::string expected = std::string(header) + piecesOf(inMemory) + "\n})\n";
      std::string text(expected.size() + 1, '\0');
      EXPECT_EQ(pread(fd, text.data(), text.size(), 0), static_cast<ssize_t>(expected.size()));
      text.resize(expected.size());
      EXPECT_EQ(text, expected);
      close(fd);
    }
  }
}

// An output file that takes nothing leaves the text in memory, and writing
// it fails where the file is finished.
TEST(RenderedGroup, OutputFileThatFailsKeepsTheTextInMemory) {
  const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  RenderedGroup group;
  startWritingInto(group, fd, 0);
  std::string joined;
  group = manyElements(std::move(group), "\n", 20000, joined, "\n");
  EXPECT_EQ(group.spooled, 0u);
  EXPECT_GT(group.chunks.size(), 2u);
  EXPECT_EQ(elementCount(group), 20000u);
  EXPECT_FALSE(writeText(group, fd));
  release(group);
  EXPECT_NE(fcntl(fd, F_GETFD), -1);
  close(fd);
}

// Lengths of one, two, three and more bytes come back in order, also where
// one runs over from one block of the list into the next.
TEST(ElementLengths, ReadBackAcrossBlocks) {
  const std::vector<std::size_t> table = {0, 1, 127, 128, 16383, 16384, 2097151, 2097152, (std::size_t{1} << 35) + 5};
  ElementLengths lengths;
  std::vector<std::size_t> expected;
  for (std::size_t value : table) expected.push_back(value);
  // After one byte, lengths of three bytes each: one of them starts at the
  // last byte of the first block.
  expected.push_back(5);
  for (std::size_t at = 0; at < 30000; ++at) expected.push_back(16384 + at);
  for (std::size_t round = 0; round < 3; ++round) {
    for (std::size_t value : table) expected.push_back(value);
  }
  for (std::size_t value : expected) appendLength(lengths, value);
  EXPECT_EQ(lengths.count, expected.size());
  EXPECT_GT(lengths.blocks.size(), 2u);
  LengthReader reader = readLengths(lengths);
  for (std::size_t at = 0; at < expected.size(); ++at) ASSERT_EQ(nextLength(reader), expected[at]) << "at " << at;
  // A list moved away leaves an empty one that takes lengths again.
  ElementLengths moved = std::move(lengths);
  EXPECT_EQ(moved.count, expected.size());
  EXPECT_EQ(lengths.count, 0u);
  for (std::size_t value : {std::size_t{300}, std::size_t{4}}) appendLength(lengths, value);
  LengthReader again = readLengths(lengths);
  EXPECT_EQ(nextLength(again), 300u);
  EXPECT_EQ(nextLength(again), 4u);
}

// Elements of every size are told apart when joined with another separator,
// the empty ones included.
TEST(RenderedGroup, JoinsElementsOfEverySize) {
  for (bool spooling : {false, true}) {
    RenderedGroup group;
    if (spooling) startSpooling(group);
    std::string joined;
    for (std::size_t at = 0; at < 400; ++at) {
      const std::size_t size = std::vector<std::size_t>{0, 1, 127, 128, 300, 20000, 70000}[at % 7];
      std::string element(size, static_cast<char>('a' + at % 26));
      addRendered(group, ",\n", [&element](std::string& out) { out += element; });
      if (at > 0) joined += "|";
      joined += element;
    }
    EXPECT_EQ(elementCount(group), 400u);
    EXPECT_EQ(joinedText(group, "|"), joined);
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
