#pragma once
// Writing to the standard streams. Every call writes its text and flushes,
// so messages and answer sets reach a reader at once and in order.
#include <string_view>

void writeOut(std::string_view text);
void writeErr(std::string_view text);
void writeOutLine(std::string_view text);
void writeErrLine(std::string_view text);
// With -json standard output carries the document alone: from then on
// writeOut and writeOutLine write to standard error.
void divertStandardOutput();
