#pragma once
// The text of a line of the program file, quoted for a message: the file is
// often a temporary one that is gone by the time the message is read, and
// its line numbers are not those of the user's input.
#include <string>

// ' (rule "TEXT")' for line of file, its blanks and a final "," trimmed and
// long text shortened; empty when the line cannot be read or is blank.
std::string quotedRule(const std::string& file, unsigned line);
