/*
 * Keeps one status line on standard error, redrawn in place with a carriage return. Callers start
 * it, feed it counts or ticks, and end it; without a terminal on standard error it never becomes
 * active. drawnLength ties drawing to erasing, which a signal handler can also do.
 */
#include "base/progress.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "base/write_all.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto redrawInterval = std::chrono::milliseconds(200);
// Also sizes the buffer in eraseProgressFromSignal, so no drawn text may be longer.
constexpr std::size_t widest = 200;

struct Progress {
  bool active = false;
  bool countsCandidates = false;
  bool standardOutputIsTerminal = false;
  std::string line;  // a fixed text instead of the counts
  unsigned long settled = 0;
  unsigned long minimal = 0;
  Clock::time_point start;
  Clock::time_point lastDrawing;
};
Progress progress;
// What the terminal shows now, read by the signal handler.
volatile sig_atomic_t drawnLength = 0;

void erase() {
  if (drawnLength == 0) return;
  // Text still buffered in stdio has to go out before the direct write that follows.
  std::fflush(stderr);
  eraseProgressFromSignal();
}

void draw() {
  auto now = Clock::now();
  progress.lastDrawing = now;
  double seconds = std::chrono::duration<double>(now - progress.start).count();
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.1f s", seconds);
  std::string text = "evo: ";
  if (!progress.line.empty()) {
    text += progress.line;
  } else {
    if (progress.countsCandidates) text += std::to_string(progress.settled) + " candidates settled, ";
    text += std::to_string(progress.minimal) + " minimal found, " + elapsed;
  }
  if (text.size() > widest) text.resize(widest);
  std::string line = "\r" + text;
  auto shown = static_cast<std::size_t>(drawnLength);
  // Blanks cover the rest of a longer earlier text: 40 columns shown and 35 new ones add 5 blanks,
  // and drawnLength stays 40.
  if (shown > text.size()) line += std::string(shown - text.size(), ' ');
  std::fflush(stderr);
  writeAll(STDERR_FILENO, line);
  drawnLength = static_cast<sig_atomic_t>(std::max(shown, text.size()));
}

void redrawIfDue() {
  if (progress.active && Clock::now() - progress.lastDrawing >= redrawInterval) draw();
}
}  // namespace

void startProgress(bool countsCandidates) {
  if (isatty(STDERR_FILENO) != 1) return;
  progress = Progress{};
  progress.active = true;
  progress.countsCandidates = countsCandidates;
  progress.standardOutputIsTerminal = isatty(STDOUT_FILENO) == 1;
  progress.start = Clock::now();
  // Counts are therefore first drawn 200 ms after the start at the earliest, so a short run shows
  // none.
  progress.lastDrawing = progress.start;
}

void startProgressLine(std::string_view text) {
  startProgress(false);
  if (!progress.active) return;
  progress.line = text;
  draw();
}

void showProgress(unsigned long settled, unsigned long minimal) {
  // Stored even when no drawing is due, so a later tick shows the latest counts.
  progress.settled = settled;
  progress.minimal = minimal;
  redrawIfDue();
}

void tickProgress() { redrawIfDue(); }

bool progressShown() { return progress.active; }

void endProgress() {
  erase();
  progress.active = false;
}

void clearProgressBefore(bool toStandardError) {
  // Output that goes to a file leaves the line alone. After an erase the display stays active, and
  // the next due redraw brings the line back.
  if (toStandardError || progress.standardOutputIsTerminal) erase();
}

// Uses a fixed array and a direct write, with no allocation or stdio, because it may interrupt
// either. A length of 5 gives a return, 5 blanks and a return: 7 bytes.
void eraseProgressFromSignal() {
  auto length = static_cast<std::size_t>(drawnLength);
  if (length == 0) return;
  char line[widest + 2];
  line[0] = '\r';
  for (std::size_t at = 1; at <= length; ++at) line[at] = ' ';
  line[length + 1] = '\r';
  writeAll(STDERR_FILENO, line, length + 2);
  drawnLength = 0;
}
