#pragma once
// Diagnostics about the input: "file: line N: message." on standard error.
#include <string>
#include <string_view>

extern unsigned errorCount;
extern std::string currentFileName;  // empty for standard input
extern unsigned currentLine;

// Writes one diagnostic line; it does not count it.
void reportInputError(std::string_view message);
// Reports and counts.
void reportCountedError(std::string_view message);
void resetDiagnostics();
