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

// Share s of shares writes the items [count * s / shares, count * (s + 1) / shares).
std::function<void(unsigned)> renderShares(BatchRendering& rendering, std::size_t count, unsigned shares,
                                           std::size_t groupCount, RenderItem render) {
  return [&rendering, count, shares, groupCount, render = std::move(render)](unsigned share) {
    std::vector<RenderedText>& texts = rendering.texts[share];
    texts.resize(groupCount);
    for (RenderedText& text : texts) clear(text);
    const std::size_t end = shareBegin(count, share + 1, shares);
    for (std::size_t item = shareBegin(count, share, shares); item < end; ++item) render(share, item, texts);
  };
}

// The shares' texts, group by group, in the items' order.
void appendTexts(BatchRendering& rendering, std::string_view separator, const std::vector<RenderedGroup*>& groups) {
  for (std::size_t group = 0; group < groups.size(); ++group) {
    for (std::vector<RenderedText>& texts : rendering.texts) appendRendered(*groups[group], separator, texts[group]);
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
  rendering.texts.resize(crewSize(rendering.crew));
}

void renderBatch(BatchRendering& rendering, const RewrittenProgram& rewritten, std::string_view separator,
                 std::size_t count, const std::vector<RenderedGroup*>& groups,
                 const RenderItem& render) {
  fillNameTexts(rewritten);
  const unsigned shares = crewSize(rendering.crew);
  rendering.texts.resize(shares);
  runOnCrew(rendering.crew, renderShares(rendering, count, shares, groups.size(), render));
  appendTexts(rendering, separator, groups);
}

void startBatch(BatchRendering& rendering, const RewrittenProgram& rewritten, std::size_t count, std::size_t groupCount,
                const RenderItem& render) {
  fillNameTexts(rewritten);
  const unsigned shares = startedShares(rendering.crew);
  rendering.texts.resize(shares);
  startOnCrew(rendering.crew, renderShares(rendering, count, shares, groupCount, render));
}

void finishBatch(BatchRendering& rendering, std::string_view separator, const std::vector<RenderedGroup*>& groups) {
  waitForCrew(rendering.crew);
  appendTexts(rendering, separator, groups);
}
