#pragma once
// Creating temporary files: every one is made exclusively and owner-only in
// the temporary directory and registered for removal on every way out.
#include <string>
#include <string_view>

// $TMPDIR when it is set and not empty, else /tmp; without a final "/".
std::string temporaryDirectory();

// Creates a new, empty file named prefix, six letters or digits and suffix
// in the temporary directory. Returns its path, or empty (errno says why)
// when the directory does not take it: a temporary file goes nowhere else.
std::string createTemporaryFile(std::string_view prefix, std::string_view suffix);

// Creates the file at path (which must not exist) for writing; returns the
// open descriptor (close-on-exec), or -1.
int createNamedTemporaryFile(const std::string& path);

// Opens a new file in the temporary directory for reading and writing that
// has no name (or loses it at once), so that nothing is left behind however
// the run ends; the open descriptor (close-on-exec), or -1 (errno says why).
int createUnnamedTemporaryFile();
