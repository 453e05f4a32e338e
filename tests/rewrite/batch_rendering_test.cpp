// The rewriting written on several threads in tiny batches gives exactly
// what writing it rule by rule gives: every group's text and count, the
// generated names in order of making and their counts, the messages and the
// failure.
#include "rewrite/batch_rendering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/generated_run.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/update_rewriting.h"
#include "support/test_support.h"

namespace {
struct Mode {
  const char* name;
  RewriteMode mode = RewriteMode::Succinct;
  bool minimal = false;
  bool strict = false;
  bool brook = false;
};

const Mode modes[] = {
    {"default"},
    {"-min", RewriteMode::Succinct, true},
    {"-strict", RewriteMode::Succinct, false, true},
    {"plain", RewriteMode::Plain},
    {"brook", RewriteMode::Succinct, false, false, true},
    {"brook -strict", RewriteMode::Succinct, false, true, true},
    {"plain -min", RewriteMode::Plain, true},
};

struct Result {
  bool read = false;
  std::string rules, minimalityRules, minimalityConstraints, consistencyConstraints;
  std::size_t counts[4] = {};
  std::vector<std::string> updateNames, minimalityNames;
  std::size_t generated = 0, rejections = 0;
  int status = 0;
  std::string messages;
};

void expectSame(const Result& sequential, const Result& batched, const std::string& what) {
  EXPECT_EQ(sequential.rules, batched.rules) << what;
  EXPECT_EQ(sequential.minimalityRules, batched.minimalityRules) << what;
  EXPECT_EQ(sequential.minimalityConstraints, batched.minimalityConstraints) << what;
  EXPECT_EQ(sequential.consistencyConstraints, batched.consistencyConstraints) << what;
  for (std::size_t group = 0; group < 4; ++group) EXPECT_EQ(sequential.counts[group], batched.counts[group]) << what;
  EXPECT_EQ(sequential.updateNames, batched.updateNames) << what;
  EXPECT_EQ(sequential.minimalityNames, batched.minimalityNames) << what;
  EXPECT_EQ(sequential.generated, batched.generated) << what;
  EXPECT_EQ(sequential.rejections, batched.rejections) << what;
  EXPECT_EQ(sequential.status, batched.status) << what;
  EXPECT_EQ(sequential.messages, batched.messages) << what;
}

// The input read and rewritten in mode by threads in batches of batch
// rules. faulty, a predicate whose recorded arity is made wrong after
// reading, makes asking twice for one of its update predicates fail.
Result rewriteWith(const std::string& input, const Mode& mode, unsigned threads, std::size_t batch, int faulty = -1) {
  Result result;
  Model model;
  RewrittenProgram rewritten(model);
  if (!mode.brook) registerBuiltins(model);
  testing::internal::CaptureStderr();
  Outcome readFailure = parseText(model, input, InputSettings{!mode.brook});
  std::string readMessages = testing::internal::GetCapturedStderr();
  if (readFailure) return result;
  result.read = true;
  if (faulty >= 0 && faulty < count(model.predicates)) ++model.predicates.facts[static_cast<std::size_t>(faulty)].arity;
  RewriteSettings settings;
  settings.mode = mode.mode;
  settings.minimal = mode.minimal;
  settings.strict = mode.strict;
  settings.brookConstraints = mode.brook;
  settings.dialect = mode.brook ? Dialect::Brook : Dialect::Tarn;
  settings.renderThreads = threads;
  settings.renderBatch = batch;
  settings.propagationBatch = batch;
  testing::internal::CaptureStderr();
  Outcome failure = rewriteUpdateSequence(settings, rewritten);
  result.messages = testing::internal::GetCapturedStderr();
  result.status = failure ? failure->status : 0;
  result.rules = joinedText(rewritten.rules);
  result.minimalityRules = joinedText(rewritten.globalMinimalityRules);
  result.minimalityConstraints = joinedText(rewritten.globalMinimalityConstraints);
  result.consistencyConstraints = joinedText(rewritten.consistencyConstraints);
  result.counts[0] = elementCount(rewritten.rules);
  result.counts[1] = elementCount(rewritten.globalMinimalityRules);
  result.counts[2] = elementCount(rewritten.globalMinimalityConstraints);
  result.counts[3] = elementCount(rewritten.consistencyConstraints);
  result.updateNames = generatedNamesOf(rewritten.model, NameFamily::Update);
  result.minimalityNames = generatedNamesOf(rewritten.model, NameFamily::Minimality);
  result.generated = generatedCount(model.generated);
  result.rejections = rewritten.names.rejectionCount;
  return result;
}

std::string inputOf(const GeneratedRun& run) {
  std::string text;
  for (const InputFile& file : run.files) text += file.text + "\n";
  return text;
}

// Generated update sequences, with names that clash with generated ones,
// in every mode, against batches of one to five rules on two to four
// threads; a seed in three also gets a fault that fails the rewriting.
TEST(BatchRendering, GivesTheTextOfRuleByRule) {
  std::size_t compared = 0, batchedRuns = 0, failed = 0;
  for (uint64_t seed = 0; seed < 160; ++seed) {
    const std::string input = inputOf(generateRun(seed));
    const std::size_t batch = 1 + seed % 5;
    const auto threads = static_cast<unsigned>(2 + seed % 3);
    const int faulty = seed % 3 == 0 ? static_cast<int>(seed / 3 % 8) : -1;
    for (const Mode& mode : modes) {
      Result sequential = rewriteWith(input, mode, 1, batch, faulty);
      if (!sequential.read) continue;
      Result batched = rewriteWith(input, mode, threads, batch, faulty);
      expectSame(sequential, batched,
                 "seed " + std::to_string(seed) + ", " + mode.name + ", batch " + std::to_string(batch));
      ++compared;
      if (sequential.counts[0] > batch) ++batchedRuns;
      if (sequential.status != 0) ++failed;
    }
  }
  // The generator must keep giving inputs that are read, large enough for
  // batches, and faults that fail.
  EXPECT_GT(compared, 300u);
  EXPECT_GT(batchedRuns, 200u);
  EXPECT_GT(failed, 10u);
}

// One thread, or -debug (whose trace line follows each element), always
// goes rule by rule; enough elements for a batch are needed besides.
TEST(BatchRendering, OnlyWhereItPays) {
  RewriteSettings settings;
  settings.renderThreads = 4;
  settings.renderBatch = 100;
  EXPECT_TRUE(rendersInBatches(settings, 101));
  EXPECT_FALSE(rendersInBatches(settings, 100));
  settings.trace = true;
  EXPECT_FALSE(rendersInBatches(settings, 1000));
  settings.trace = false;
  settings.renderThreads = 1;
  EXPECT_FALSE(rendersInBatches(settings, 1000));
}
}  // namespace
