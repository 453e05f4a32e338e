#pragma once
// Writing the text of a batch of elements on several threads: the names a
// batch's elements are written with are all made beforehand, in the order
// the rewriting makes them, so that writing reads the records only. The
// batch's items are cut into runs of consecutive items that the crew's
// threads, and the caller once it waits for them, take one after another,
// each into texts of its own; the texts then join their groups in the
// items' order: the groups get exactly the text that adding the elements
// one by one gives.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "base/work_crew.h"
#include "rewrite/rendered_group.h"
#include "rewrite/rewritten_program.h"

using RenderItem = std::function<void(unsigned, std::size_t, std::vector<RenderedText>&)>;

// Two sets of texts, by run and then by group: the crew writes one while
// the other waits to join its groups, which the crew's first thread does
// at the start of the next batch, so that the caller never waits for it.
struct BatchRendering {
  // The run's crew when writing in batches pays, else one never started,
  // on which every job runs on the caller.
  WorkCrew alone;
  WorkCrew* crew = &alone;
  std::vector<std::vector<RenderedText>> texts[2];
  std::vector<RenderedGroup*> groups[2];  // what each set's texts join
  std::string_view separators[2];
  // The batch being written: its runs, their items, and the next run to take.
  RenderItem render;
  std::size_t items = 0;
  std::size_t runs[2] = {0, 0};
  std::atomic<std::size_t> nextRun = 0;
  unsigned writing = 0;  // the set the crew writes into
  bool waiting = false;  // the other set waits to join its groups
};

// Whether writing on threads pays for a run of settings with that many
// elements to write in batches: with -debug every element's trace line
// follows it, so the elements are added one by one.
bool rendersInBatches(const RewriteSettings& settings, std::size_t elements);
// Writes on crew, started to the settings' threads, when the run renders
// in batches.
void startBatchRendering(BatchRendering& rendering, const RewriteSettings& settings, std::size_t elements,
                         WorkCrew& crew);

// Work of a share (of so many) that has nothing to do with the batch.
using ShareWork = std::function<void(unsigned share, unsigned shares)>;

// render(share, item, texts) adds item's elements to texts[g], what group
// groups[g] gets, for every item below count; share, below the crew's
// size, tells apart the threads writing at the same time. startBatch has
// the crew's threads write the batch beside the caller, who may make the
// next batch's names meanwhile as long as nothing the writing reads
// changes; finishBatch has the caller write what is left, then waits for
// the writing. A batch must be finished before the next is
// started, and flushBatches called before anything else adds to the groups
// or reads them. Each share does its besides once it has written its items;
// the one that joins the texts to their groups does none where others can,
// so besides may be given one share fewer.
void startBatch(BatchRendering& rendering, const RewrittenProgram& rewritten, std::string_view separator,
                const std::vector<RenderedGroup*>& groups, std::size_t count, const RenderItem& render,
                const ShareWork& besides = nullptr);
void finishBatch(BatchRendering& rendering);
void flushBatches(BatchRendering& rendering);
