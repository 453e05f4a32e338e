#pragma once
// A test whose process makes its temporary files (and its children theirs)
// in a scratch directory of its own: TMPDIR points there for the test's
// time, and the test fails when a file is left there at its end.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/scratch_directory.h"

class ScratchTemporaryTest : public ::testing::Test {
 protected:
  explicit ScratchTemporaryTest(std::string purpose) : purpose_(std::move(purpose)) {}

  void SetUp() override {
    scratch = makeScratchDirectory(purpose_);
    ASSERT_FALSE(scratch.root.empty());
    const char* before = std::getenv("TMPDIR");
    if (before != nullptr) oldTemporary_ = before;
    setenv("TMPDIR", scratch.temporary.c_str(), 1);
  }
  void TearDown() override {
    EXPECT_TRUE(filesBelow(scratch.temporary).empty());
    if (oldTemporary_) {
      setenv("TMPDIR", oldTemporary_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    std::filesystem::remove_all(scratch.root);
  }

  ScratchDirectory scratch;

 private:
  std::string purpose_;
  std::optional<std::string> oldTemporary_;
};
