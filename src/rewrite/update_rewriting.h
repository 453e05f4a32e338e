#pragma once
// The update rewriting: the whole update sequence becomes one program.
#include <memory>

#include "base/failure.h"
#include "base/work_crew.h"
#include "model/model.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/rewritten_program.h"

struct RuleBatches;

// What the rewriting writes with, owned by the run: the run's threads, and
// the records of the rules in the batches being written. The records were
// filled on the threads, in their own parts of the heap: taking them apart
// costs more time than keeping them to the run's end costs memory.
struct RewriteWorkspace {
  explicit RewriteWorkspace(WorkCrew& threads);
  ~RewriteWorkspace();
  RewriteWorkspace(const RewriteWorkspace&) = delete;
  RewriteWorkspace& operator=(const RewriteWorkspace&) = delete;
  WorkCrew& crew;
  std::unique_ptr<RuleBatches> batches;
};

// Fills rewritten from the update sequence of its model; stops at the first
// failure and returns it. What is written in batches is written on the
// workspace's crew, grown to the settings' threads as needed.
Outcome rewriteUpdateSequence(const RewriteSettings& settings, RewrittenProgram& rewritten,
                              RewriteWorkspace& workspace);
// The same with a crew and a workspace of its own.
Outcome rewriteUpdateSequence(const RewriteSettings& settings, RewrittenProgram& rewritten);
