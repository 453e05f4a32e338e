#include "rewrite/batch_rendering.h"

#include "model/name_texts.h"

namespace {
// The memo of names' texts grows while it is read, unless it already holds
// every name: the threads then only read it.
void fillNameTexts(const RewrittenProgram& rewritten) {
  NameTexts& names = rewritten.model.generated.texts;
  extendPredicateTexts(names);
  extendConstantTexts(names);
}

// Where a share's items begin: the first share, which joins the other
// set's texts to their groups first, gets half as many as the others, so
// that the shares end about together.
std::size_t itemsBegin(std::size_t count, unsigned share, unsigned shares, bool joining) {
  if (!joining || shares < 2) return shareBegin(count, share, shares);
  if (share == 0) return 0;
  return shareBegin(count, 2 * share - 1, 2 * shares - 1);
}

// The texts of a set, group by group, in the items' order.
void appendTexts(BatchRendering& rendering, unsigned set) {
  const std::vector<RenderedGroup*>& groups = rendering.groups[set];
  for (std::size_t group = 0; group < groups.size(); ++group) {
    for (std::vector<RenderedText>& texts : rendering.texts[set]) {
      appendRendered(*groups[group], rendering.separators[set], texts[group]);
    }
  }
}
}  // namespace

bool rendersInBatches(const RewriteSettings& settings, std::size_t elements) {
  // A batch or less is written faster than the threads are woken.
  return settings.renderThreads > 1 && !settings.trace && elements > settings.renderBatch;
}

void startBatchRendering(BatchRendering& rendering, const RewriteSettings& settings, std::size_t elements) {
  if (!rendersInBatches(settings, elements)) return;
  startCrew(rendering.crew, settings.renderThreads);
}

void startBatch(BatchRendering& rendering, const RewrittenProgram& rewritten, std::string_view separator,
                const std::vector<RenderedGroup*>& groups, std::size_t count, const RenderItem& render,
                const ShareWork& besides) {
  fillNameTexts(rewritten);
  const unsigned set = rendering.writing;
  const unsigned shares = startedShares(rendering.crew);
  rendering.texts[set].resize(shares);
  rendering.groups[set] = groups;
  rendering.separators[set] = separator;
  const bool hand = rendering.waiting;
  rendering.waiting = false;
  startOnCrew(rendering.crew, [&rendering, set, hand, shares, count, render, besides](unsigned share) {
    if (share == 0 && hand) appendTexts(rendering, set ^ 1);
    std::vector<RenderedText>& texts = rendering.texts[set][share];
    texts.resize(rendering.groups[set].size());
    for (RenderedText& text : texts) clear(text);
    const std::size_t end = itemsBegin(count, share + 1, shares, hand);
    for (std::size_t item = itemsBegin(count, share, shares, hand); item < end; ++item) render(share, item, texts);
    if (besides) besides(share, shares);
  });
}

void finishBatch(BatchRendering& rendering) {
  waitForCrew(rendering.crew);
  rendering.waiting = true;
  rendering.writing ^= 1;
}

void flushBatches(BatchRendering& rendering) {
  if (!rendering.waiting) return;
  appendTexts(rendering, rendering.writing ^ 1);
  rendering.waiting = false;
}
