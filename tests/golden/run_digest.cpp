/*
 * Turns evo's output into a text that is equal between runs and builds, and reduces that text to a
 * checksum. normaliseOutput passes the text through the helpers in a fixed order, each returning a
 * new string. checksum and checksumText then give the form stored in a record.
 */
#include "golden/run_digest.h"

#include <cctype>

namespace {
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
  // An empty text is found at each position without moving on, so the loop below would not end.
  if (from.empty()) return text;
  std::string result;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size()) {
    result.append(text, at, found - at).append(to);
  }
  return result.append(text, at, std::string::npos);
}

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// "tempXXXXXX" as mkstemp makes it; a directory before it goes with it, so the
// placeholder does not depend on where temporary files are made.
std::string withoutTemporaryNames(const std::string& text) {
  static const std::string word = "temp";
  static const std::string prefixes[] = {"/tmp/", "@TMPDIR@/"};
  std::string result;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(word, at)) != std::string::npos;) {
    std::size_t end = found + word.size();
    bool random = end + 6 <= text.size();
    for (std::size_t i = end; random && i < end + 6; ++i)
      random = std::isalnum(static_cast<unsigned char>(text[i])) != 0;
    // Not a temporary name: too few letters or digits follow, or the word is the tail of a longer
    // one, as in "attempt". The text is copied up to the end of the word and the search goes on
    // from there.
    if (!random || (found > 0 && isNameCharacter(text[found - 1]))) {
      result.append(text, at, end - at);
      at = end;
      continue;
    }
    std::size_t start = found;
    for (const auto& prefix : prefixes) {
      // Measuring from at keeps a prefix from reaching back into text already copied.
      // "/tmp/tempAb12Cd: x" gives "@TEMP@: x".
      if (found - at >= prefix.size() && text.compare(found - prefix.size(), prefix.size(), prefix) == 0) {
        start = found - prefix.size();
      }
    }
    result.append(text, at, start - at).append("@TEMP@");
    at = end + 6;
  }
  return result.append(text, at, std::string::npos);
}

std::string withoutBanner(const std::string& text) {
  static const std::string start = "evo [build ";
  std::string result;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    std::size_t next = end == std::string::npos ? text.size() : end + 1;
    std::size_t length = (end == std::string::npos ? text.size() : end) - at;
    // length leaves out the line end, so "evo [build 1]" matches by its last character, and the
    // line end is copied after the placeholder.
    bool banner = text.compare(at, start.size(), start) == 0 && length > start.size() && text[at + length - 1] == ']';
    if (banner) {
      result += "@BANNER@";
      result.append(text, at + length, next - at - length);
    } else {
      result.append(text, at, next - at);
    }
    at = next;
  }
  return result;
}
}  // namespace

std::string normaliseOutput(const std::string& text, const RunPlaces& places) {
  std::string result = withoutBanner(text);
  result = replaceAll(result, places.workDir, "@WORK@");
  // Has to come before withoutTemporaryNames, which looks for "@TMPDIR@/" in front of a name.
  result = replaceAll(result, places.tmpDir, "@TMPDIR@");
  result = replaceAll(result, places.buildDir, "@BUILD@");
  return withoutTemporaryNames(result);
}

std::uint64_t checksum(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : text) {
    // Without the cast, bytes from 0x80 up could be sign-extended and change the upper bits of the
    // hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string checksumText(std::uint64_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the right, lowest four bits first: 0x2f gives fourteen zeros and "2f".
  for (std::size_t i = 16; i > 0; --i, value >>= 4) text[i - 1] = digits[value & 15];
  return text;
}
