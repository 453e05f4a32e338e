/*
 * Passes all text through writeTo, which clears the progress line, writes and then flushes.
 * outputStream decides where writeOut and writeOutLine go, so a diversion affects only the calls
 * after it.
 */
#include "base/output.h"

#include <cstdio>

#include "base/progress.h"

namespace {
std::FILE* outputStream = stdout;

void writeTo(std::FILE* stream, std::string_view text, bool newline) {
  // Compares the actual stream, so diverted output counts as standard error.
  clearProgressBefore(stream == stderr);
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
  if (newline) std::fputc('\n', stream);
  std::fflush(stream);
}
}  // namespace

void divertStandardOutput() { outputStream = stderr; }

void writeOut(std::string_view text) { writeTo(outputStream, text, false); }
void writeErr(std::string_view text) { writeTo(stderr, text, false); }
void writeOutLine(std::string_view text) { writeTo(outputStream, text, true); }
void writeErrLine(std::string_view text) { writeTo(stderr, text, true); }
