// Random and hostile input never crashes or hangs the reader: each input is
// parsed to its end, well or with the failure of an arity conflict (status
// 1, the one input error that ends the run).
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "model/model.h"
#include "support/test_support.h"

namespace {
// The status the run would end with: 0 when the reading went through.
int parseQuietly(const std::string& input) {
  Model model;
  registerBuiltins(model);
  testing::internal::CaptureStderr();
  Outcome failure = parseText(model, input);
  // The text is thrown away, but the call is needed: it ends the capture, and the next parse could
  // not start one otherwise.
  testing::internal::GetCapturedStderr();
  return failure ? failure->status : 0;
}

std::string randomInput(std::mt19937& random) {
  static const char* const pieces[] = {"p",  "q",  "X", "Y",  "_",     "(",   ")",   ",",   ".",   ":-", "not ",
                                       "-",  "~",  "{", "}",  "<",     "=",   "+",   "*",   "#int", "#succ", "\"",
                                       "\n", "\r", " ", "%",  "12345", "v",   "a",   "\0", "\xff", "<>",  "==",
                                       "|",  "[",  "!", "\t", "1234567890123", "_x", "<-"};
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 200);
  std::string text;
  for (int i = length(random); i > 0; --i) {
    const char* chosen = pieces[piece(random)];
    // A C string holding "\0" looks empty, so appending it would add nothing. The zero byte is
    // built as a string of length one instead.
    text += *chosen == '\0' ? std::string(1, '\0') : std::string(chosen);
  }
  return text;
}

TEST(Robustness, RandomTokenSoupEndsNormally) {
  std::mt19937 random(20261223);
  for (int i = 0; i < 300; ++i) {
    std::string input = randomInput(random);
    int status = parseQuietly(input);
    // Status 1 is allowed because the pieces can form one name with two arities.
    EXPECT_TRUE(status == 0 || status == 1) << "status " << status << " for input: " << input;
  }
}

TEST(Robustness, RandomBytesEndNormally) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 100; ++i) {
    std::string input;
    // Covers all 256 byte values, zero and those above 127 included.
    for (int j = 0; j < 500; ++j) input += static_cast<char>(byte(random));
    // Stricter than the soup: status 1 would take two readable atoms that share a name but differ
    // in arity.
    EXPECT_EQ(parseQuietly(input), 0);
  }
}

TEST(Robustness, HugeTokensAndDeepNesting) {
  // 1 << 20 is 1,048,576 characters, far beyond the 31 kept of a name.
  const std::string longName(1 << 20, 'a');
  const std::string cases[] = {
      longName + ".",
      "p(\"" + std::string(1 << 20, 'x') + "\").",
      "p(\"" + std::string(1 << 20, '\n') + "\").",
      "\"" + std::string(1 << 20, 'y'),
      std::string(100000, '('),
      "p :- " + std::string(100000, '('),
      std::string(1 << 20, '\0'),
      std::string(100000, '{') + std::string(100000, '}'),
      "p(" + std::string(200000, '1') + ").",
  };
  // Syntax errors leave the status at 0, so the broken cases expect it too. The substr keeps a
  // failure message short.
  for (const auto& input : cases) EXPECT_EQ(parseQuietly(input), 0) << input.substr(0, 40);
}

// Builds 20,000 body literals and 20,000 arguments, so a parser that recursed once per element
// would go that deep. Each q has its own number, which rules out an arity conflict.
TEST(Robustness, LongBodiesAndArgumentListsStayShallow) {
  std::string body = "p :- q0";
  for (int i = 1; i < 20000; ++i) body += ", q" + std::to_string(i);
  std::string arguments = "r(a";
  for (int i = 1; i < 20000; ++i) arguments += ",a";
  EXPECT_EQ(parseQuietly(body + ". " + arguments + ")."), 0);
}
}  // namespace
