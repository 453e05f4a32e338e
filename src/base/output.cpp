/*
 * Sends text to the standard streams, clearing a progress line out of the way first and flushing
 * after each write. The stream for ordinary output and the first error on standard output are kept
 * for the whole process.
 */
#include "base/output.h"

#include <cerrno>
#include <cstdio>

#include "base/progress.h"

namespace {
std::FILE* outputStream = stdout;
int outputError = 0;

void writeTo(std::FILE* stream, std::string_view text, bool newline) {
  clearProgressBefore(stream == stderr);
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
  if (newline) std::fputc('\n', stream);
  flushStream(stream);
}
}  // namespace

void flushStream(std::FILE* stream) {
  // Cleared so that an older errno is not reported: ferror may be set without fflush failing now,
  // and then EIO stands in. Failures on other streams are not noted.
  errno = 0;
  if ((std::fflush(stream) != 0 || std::ferror(stream)) && stream == stdout) {
    noteStandardOutputError(errno != 0 ? errno : EIO);
  }
}

void noteStandardOutputError(int error) {
  if (outputError == 0) outputError = error;
}

int standardOutputError() { return outputError; }

void divertStandardOutput() { outputStream = stderr; }

void writeOut(std::string_view text) { writeTo(outputStream, text, false); }
void writeErr(std::string_view text) { writeTo(stderr, text, false); }
void writeOutLine(std::string_view text) { writeTo(outputStream, text, true); }
void writeErrLine(std::string_view text) { writeTo(stderr, text, true); }
