#pragma once
// Diagnostics about the input: "file: line N: message." on standard error.
#include <optional>
#include <string>
#include <string_view>

extern unsigned errorCount;
extern std::string currentFileName;  // empty for standard input
extern unsigned currentLine;
// Set by the program that reads: with it, every line starts with
// "PROGRAM (" and the place ends in ")".
extern std::optional<std::string> reportingProgram;

// Writes one diagnostic line; it does not count it.
void reportInputError(std::string_view message);
// Reports and counts.
void reportCountedError(std::string_view message);
void resetDiagnostics();
