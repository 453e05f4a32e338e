#include "base/work_crew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {
// Every share of every job runs once, and the job is over for all of them
// when waitForCrew returns; a crew never started runs share 0 alone, at
// once. Jobs follow each other at once (the threads are still watching), or
// after a pause (they sleep, and those woken wake the others), or last a
// while (the caller sleeps).
TEST(WorkCrew, RunsEveryShareOncePerJob) {
  using std::chrono::milliseconds;
  struct Pace {
    milliseconds before;
    milliseconds during;
    int jobs;
  };
  for (const Pace& pace : {Pace{milliseconds(0), milliseconds(0), 500}, Pace{milliseconds(2), milliseconds(0), 20},
                           Pace{milliseconds(0), milliseconds(2), 20}}) {
    for (unsigned size : {1u, 3u, 12u}) {
      WorkCrew crew;
      if (size > 1) startCrew(crew, size);
      startCrew(crew, size);  // started again: no more members
      ASSERT_EQ(crewSize(crew), size);
      const unsigned shares = startedShares(crew);
      ASSERT_EQ(shares, size > 1 ? size - 1 : 1);
      std::vector<int> runs(shares, 0);
      for (int job = 0; job < pace.jobs; ++job) {
        std::this_thread::sleep_for(pace.before);
        startOnCrew(crew, [&runs, &pace](unsigned share) {
          std::this_thread::sleep_for(pace.during);
          ++runs[share];
        });
        waitForCrew(crew);
        for (unsigned share = 0; share < shares; ++share) ASSERT_EQ(runs[share], job + 1);
      }
    }
  }
}

// Members started while a job runs leave that job to the others and take
// part in the next one; the job's shares below the old size each ran once.
TEST(WorkCrew, GrowsWhileAJobRuns) {
  WorkCrew crew;
  startCrew(crew, 3);
  std::vector<std::atomic<int>> runs(8);
  std::atomic<bool> release = false;
  startOnCrew(crew, [&](unsigned share) {
    while (!release.load()) std::this_thread::yield();
    ++runs[share];
  });
  startCrew(crew, 9);
  ASSERT_EQ(startedShares(crew), 8u);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // time for a wrong start
  release = true;
  waitForCrew(crew);
  for (unsigned share = 0; share < 8; ++share) EXPECT_EQ(runs[share].load(), share < 2 ? 1 : 0) << share;
  startOnCrew(crew, [&](unsigned share) { ++runs[share]; });
  waitForCrew(crew);
  for (unsigned share = 0; share < 8; ++share) EXPECT_EQ(runs[share].load(), share < 2 ? 2 : 1) << share;
}

TEST(WorkCrew, SharesCoverTheItemsInOrder) {
  for (std::size_t count : {0u, 1u, 7u, 64u}) {
    std::size_t covered = 0;
    for (unsigned share = 0; share < 3; ++share) {
      EXPECT_EQ(shareBegin(count, share, 3), covered);
      covered = shareBegin(count, share + 1, 3);
    }
    EXPECT_EQ(covered, count);
  }
  EXPECT_GE(defaultCrewSize(), 1u);
  EXPECT_LE(defaultCrewSize(), 12u);
}
}  // namespace
