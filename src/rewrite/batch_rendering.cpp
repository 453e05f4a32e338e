#include "rewrite/batch_rendering.h"

#include <algorithm>

#include "model/name_texts.h"

namespace {
// The memo of names' texts grows while it is read, unless it already holds
// every name: the threads then only read it.
void fillNameTexts(const RewrittenProgram& rewritten) {
  NameTexts& names = rewritten.model.generated.texts;
  extendPredicateTexts(names);
  extendConstantTexts(names);
}

// About this many runs for each thread: enough that threads which end
// their runs early, or start late, share the rest.
constexpr std::size_t runsPerThread = 4;

// The texts of a set, group by group, in the items' order.
void appendTexts(BatchRendering& rendering, unsigned set) {
  const std::vector<RenderedGroup*>& groups = rendering.groups[set];
  std::vector<const RenderedText*> texts(rendering.runs[set]);
  for (std::size_t group = 0; group < groups.size(); ++group) {
    for (std::size_t run = 0; run < texts.size(); ++run) texts[run] = &rendering.texts[set][run][group];
    appendRendered(*groups[group], rendering.separators[set], texts);
  }
}

// Takes runs of the batch being written until none is left.
void writeRuns(BatchRendering& rendering, unsigned share) {
  const unsigned set = rendering.writing;
  const std::size_t runs = rendering.runs[set], items = rendering.items;
  for (;;) {
    const std::size_t run = rendering.nextRun.fetch_add(1, std::memory_order_relaxed);
    if (run >= runs) return;
    std::vector<RenderedText>& texts = rendering.texts[set][run];
    texts.resize(rendering.groups[set].size());
    for (RenderedText& text : texts) clear(text);
    const std::size_t end = shareBegin(items, static_cast<unsigned>(run + 1), static_cast<unsigned>(runs));
    for (std::size_t item = shareBegin(items, static_cast<unsigned>(run), static_cast<unsigned>(runs)); item < end;
         ++item) {
      rendering.render(share, item, texts);
    }
  }
}
}  // namespace

bool rendersInBatches(const RewriteSettings& settings, std::size_t elements) {
  // A batch or less is written faster than the threads are woken.
  return settings.renderThreads > 1 && !settings.trace && elements > settings.renderBatch;
}

void startBatchRendering(BatchRendering& rendering, const RewriteSettings& settings, std::size_t elements,
                         WorkCrew& crew) {
  if (!rendersInBatches(settings, elements)) return;
  rendering.crew = &crew;
  startCrew(crew, settings.renderThreads);
}

void startBatch(BatchRendering& rendering, const RewrittenProgram& rewritten, std::string_view separator,
                const std::vector<RenderedGroup*>& groups, std::size_t count, const RenderItem& render,
                const ShareWork& besides) {
  fillNameTexts(rewritten);
  const unsigned set = rendering.writing;
  const unsigned shares = startedShares(*rendering.crew);
  const std::size_t runs = std::min<std::size_t>(count, std::size_t{crewSize(*rendering.crew)} * runsPerThread);
  if (rendering.texts[set].size() < runs) rendering.texts[set].resize(runs);
  rendering.runs[set] = runs;
  rendering.groups[set] = groups;
  rendering.separators[set] = separator;
  rendering.render = render;
  rendering.items = count;
  rendering.nextRun.store(0, std::memory_order_relaxed);
  const bool hand = rendering.waiting;
  rendering.waiting = false;
  // The first thread, which joins the texts to their groups, is left out of
  // the work beside the batch: it would be the one the others wait for.
  const bool aside = hand && shares > 1;
  startOnCrew(*rendering.crew, [&rendering, set, hand, aside, shares, besides](unsigned share) {
    if (share == 0 && hand) appendTexts(rendering, set ^ 1);
    writeRuns(rendering, share);
    if (!besides) return;
    if (!aside) {
      besides(share, shares);
    } else if (share > 0) {
      besides(share - 1, shares - 1);
    }
  });
}

void finishBatch(BatchRendering& rendering) {
  // The caller's texts are kept apart from every thread's by its own share.
  writeRuns(rendering, crewSize(*rendering.crew) - 1);
  waitForCrew(*rendering.crew);
  rendering.waiting = true;
  rendering.writing ^= 1;
}

void flushBatches(BatchRendering& rendering) {
  if (!rendering.waiting) return;
  appendTexts(rendering, rendering.writing ^ 1);
  rendering.waiting = false;
}
