// Where a run puts its temporary program file: in $TMPDIR when it is set and
// not empty, else in /tmp, and in the working directory when that directory
// cannot take it; the file is gone when the run has ended.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
struct PlaceCase {
  const char* name;
  std::optional<std::string> tmpdir;  // relative to the scratch root; "" sets it empty; none unsets it
  std::string expectedStart;          // "@ROOT@" for the scratch root
};

class TemporaryPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(TemporaryPlace, ProgramFileGoesThereAndIsRemoved) {
  const ScratchDirectory scratch = makeScratchDirectory("place");
  ASSERT_FALSE(scratch.root.empty());
  std::ofstream(scratch.work / "in.lp") << "a.\n";
  std::ofstream(scratch.work / "solver") << "#!/bin/sh\nprintf '%s' \"$1\" > seen; test -f \"$1\" && echo '{a}'\n";
  fs::permissions(scratch.work / "solver", fs::perms::owner_all);
  const PlaceCase& place = GetParam();

  // An empty value sets TMPDIR empty; none unsets it.
  EnvironmentChange tmpdir{"TMPDIR", place.tmpdir};
  if (tmpdir.value && !tmpdir.value->empty()) tmpdir.value = (scratch.root / *place.tmpdir).string();
  const std::string binary = std::string(EVO_BINARY_DIR) + "/evo";
  ChildExit end = waitForChild(startChild({.arguments = {binary, "-silent", "-p=./solver", "in.lp"},
                                           .directory = scratch.work,
                                           .environment = {tmpdir},
                                           .standardOutput = {scratch.root / "out"}}));
  ASSERT_FALSE(end.bySignal);
  EXPECT_EQ(end.status, 0);

  std::string seen = firstLine(scratch.work / "seen");
  std::string expectedStart = place.expectedStart;
  if (expectedStart.starts_with("@ROOT@")) expectedStart.replace(0, 6, scratch.root.string());
  EXPECT_TRUE(seen.starts_with(expectedStart + "temp") && seen.ends_with(".evo")) << seen;
  EXPECT_EQ(seen.size(), expectedStart.size() + 14) << seen;
  EXPECT_FALSE(fs::exists(scratch.work / seen)) << seen << " is left behind";
  EXPECT_EQ(firstLine(scratch.root / "out"), "{a}") << "the solver found the file";
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(Places, TemporaryPlace,
                         testing::Values(PlaceCase{"Unset", std::nullopt, "/tmp/"},
                                         PlaceCase{"Empty", std::string(), "/tmp/"},
                                         PlaceCase{"Set", std::string("tmp"), "@ROOT@/tmp/"},
                                         PlaceCase{"SetWithSlash", std::string("tmp/"), "@ROOT@/tmp/"},
                                         PlaceCase{"Missing", std::string("nosuch"), ""}),
                         [](const testing::TestParamInfo<PlaceCase>& row) { return std::string(row.param.name); });
}  // namespace
