#include "rewrite/batch_rendering.h"

#include "model/name_texts.h"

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
                 const std::function<void(unsigned, std::size_t, std::vector<RenderedText>&)>& render) {
  // The memo of names' texts grows while it is read, unless it already
  // holds every name: the threads then only read it.
  NameTexts& names = rewritten.model.generated.texts;
  extendPredicateTexts(names);
  extendConstantTexts(names);
  const unsigned shares = crewSize(rendering.crew);
  rendering.texts.resize(shares);
  runOnCrew(rendering.crew, [&](unsigned share) {
    std::vector<RenderedText>& texts = rendering.texts[share];
    texts.resize(groups.size());
    for (RenderedText& text : texts) clear(text);
    const std::size_t end = shareBegin(count, share + 1, shares);
    for (std::size_t item = shareBegin(count, share, shares); item < end; ++item) render(share, item, texts);
  });
  for (std::size_t group = 0; group < groups.size(); ++group) {
    for (std::vector<RenderedText>& texts : rendering.texts) appendRendered(*groups[group], separator, texts[group]);
  }
}
