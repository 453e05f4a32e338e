#pragma once
// Writing to the standard streams. Every call writes its text and flushes,
// so messages and answer sets reach a reader at once and in order.
#include <cstdio>
#include <string_view>

void writeOut(std::string_view text);
void writeErr(std::string_view text);
void writeOutLine(std::string_view text);
void writeErrLine(std::string_view text);
// With -json standard output carries the document alone: from then on
// writeOut and writeOutLine write to standard error.
void divertStandardOutput();

// A write to standard output that failed (a full disk, a closed file): the
// first one's errno is kept, and the run ends as a failure (see
// exitProcess). Writers that bypass the functions above note theirs here.
void noteStandardOutputError(int error);
// The errno of the first failed write to standard output; 0 while none
// failed.
int standardOutputError();
// Flushes stream (written with stdio), noting a failed write when it is
// standard output.
void flushStream(std::FILE* stream);
