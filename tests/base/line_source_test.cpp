/*
 * Reads lines back from a pipe that a second thread fills in chunks, to check that line borders do
 * not depend on how the bytes arrive.
 */
#include "base/line_source.h"

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
// Global because the idle callback is a plain function pointer and cannot capture; a test that
// counts has to reset it first.
int idleCalls = 0;
void countIdle() { ++idleCalls; }

// Writes the chunks to a pipe, pausing between them, and returns every line
// read from it.
std::vector<std::string> linesFrom(const std::vector<std::string>& chunks, std::chrono::milliseconds pause,
                                   void (*onIdle)()) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  // Writing needs its own thread: a chunk of 100,000 bytes can fill the pipe and block until the
  // other side reads.
  std::thread writer([&] {
    for (const auto& chunk : chunks) {
      EXPECT_EQ(write(ends[1], chunk.data(), chunk.size()), static_cast<ssize_t>(chunk.size()));
      std::this_thread::sleep_for(pause);
    }
    // Ends the reading loop, which otherwise would wait for more.
    close(ends[1]);
  });
  LineSource source;
  source.fd = ends[0];
  std::vector<std::string> lines;
  std::string_view line;
  while (nextLine(source, line, onIdle)) lines.emplace_back(line);
  writer.join();
  close(ends[0]);
  return lines;
}

TEST(LineSource, HandsOnWholeLinesWithTheirLineEnds) {
  auto lines = linesFrom({"{a}\n{b", "}\n\n", "last"}, std::chrono::milliseconds(0), nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"{a}\n", "{b}\n", "\n", "last"}));
}

TEST(LineSource, ALineLongerThanAnyReadStaysOneLine) {
  std::string longLine(300000, 'x');
  auto lines = linesFrom({longLine.substr(0, 100000), longLine.substr(100000) + "\n", "y\n"},
                         std::chrono::milliseconds(0), nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], longLine + "\n");
  EXPECT_EQ(lines[1], "y\n");
}

TEST(LineSource, WakesUpWhileTheWriterIsSilent) {
  idleCalls = 0;
  auto lines = linesFrom({"one\n", "two\n"}, std::chrono::milliseconds(350), countIdle);
  EXPECT_EQ(lines, (std::vector<std::string>{"one\n", "two\n"}));
  // The two pauses add up to 700 ms, so four calls require a wake-up at least about every 175 ms.
  EXPECT_GE(idleCalls, 4);
}
}  // namespace
