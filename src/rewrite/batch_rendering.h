#pragma once
// Writing the text of a batch of elements on several threads: the names a
// batch's elements are written with are all made beforehand, in the order
// the rewriting makes them, so that writing reads the records only. Each
// thread writes consecutive items of the batch into texts of its own, which
// then join their groups in the items' order: the groups get exactly the
// text that adding the elements one by one gives.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "base/work_crew.h"
#include "rewrite/rendered_group.h"
#include "rewrite/rewritten_program.h"

struct BatchRendering {
  WorkCrew crew;
  // By share: what it wrote for each group of the batch.
  std::vector<std::vector<RenderedText>> texts;
};

// Whether writing on threads pays for a run of settings with that many
// elements to write in batches: with -debug every element's trace line
// follows it, so the elements are added one by one.
bool rendersInBatches(const RewriteSettings& settings, std::size_t elements);
// Starts the crew when the run renders in batches.
void startBatchRendering(BatchRendering& rendering, const RewriteSettings& settings, std::size_t elements);

using RenderItem = std::function<void(unsigned, std::size_t, std::vector<RenderedText>&)>;

// render(share, item, texts) adds item's elements to texts[g], what group
// groups[g] gets, for every item below count; the groups then get them.
void renderBatch(BatchRendering& rendering, const RewrittenProgram& rewritten, std::string_view separator,
                 std::size_t count, const std::vector<RenderedGroup*>& groups,
                 const RenderItem& render);

// The same in two steps: startBatch has the crew's threads write the batch
// beside the caller, who may make the next batch's names meanwhile as long
// as nothing the writing reads changes; finishBatch waits for the writing
// and hands the texts to the groups. A batch must be finished before the
// next is started.
void startBatch(BatchRendering& rendering, const RewrittenProgram& rewritten, std::size_t count, std::size_t groupCount,
                const RenderItem& render);
void finishBatch(BatchRendering& rendering, std::string_view separator, const std::vector<RenderedGroup*>& groups);
