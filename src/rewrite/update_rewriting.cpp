// Rule j of level i, p(t) :- B, becomes
//   p_Pi(t) :- B, not rej_Pi_Rj(X).       (i < n - 1)
//   p_Pi(t) :- B.                         (i = n - 1; a fact gets "is_true"
//                                          with -min or -strict, else an
//                                          empty body)
// The shape is written once (rewrite/rewritten_rule.h); the lean mode has
// rules of its own (rewrite/lean_rewriting.h) and writes its rejection and
// rewritten rules in the same shapes.
#include "rewrite/update_rewriting.h"

#include <algorithm>

#include "base/output.h"
#include "model/generated_names.h"
#include "model/rule_store.h"
#include "model/rule_text.h"
#include "rewrite/batch_rendering.h"
#include "rewrite/brook_constraints.h"
#include "rewrite/lean_propagation.h"
#include "rewrite/lean_rewriting.h"
#include "rewrite/minimality_rules.h"
#include "rewrite/propagation_rules.h"
#include "rewrite/rejectability.h"
#include "rewrite/rejection_rules.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/rewritten_rule.h"

namespace {
// The generated predicates a rule's rewritten rule is written with.
struct RewrittenNames {
  int32_t update = 0;
  int32_t truth = 0;
  int32_t rejection = 0;
};

// A batch of the stream: rules [first, first + count) of a program.
struct BatchSpan {
  unsigned level = 0;
  std::size_t first = 0;
  std::size_t count = 0;
};

// A rule of the update program being rewritten, with what writing its
// elements reads.
struct RulePlan {
  Rule rule;
  unsigned number = 0;
  std::optional<TermList> vars;
  RejectionNames rejection;
  RewrittenNames rewritten;
};

unsigned batchedRunEnd(const UpdateSequence& sequence, unsigned first, const RewriteSettings& settings,
                       const BatchRendering& rendering);
void rewriteRules(RewrittenProgram& rewritten, unsigned first, unsigned end, unsigned programCount,
                  const RewriteSettings& settings, BatchRendering& rendering, RuleBatches& batches, bool onCrew);
}  // namespace

// The rules of three batches, each thread's body text and the batches of
// the programs being rewritten, kept from one program to the next: what a
// rule's records hold is allocated once, not once a program.
struct RuleBatches {
  std::vector<RulePlan> plans[3];
  std::vector<BodyText> bodies;
  std::vector<BatchSpan> spans;
};

RewriteWorkspace::RewriteWorkspace(WorkCrew& threads) : crew(threads), batches(std::make_unique<RuleBatches>()) {}
RewriteWorkspace::~RewriteWorkspace() = default;

Outcome rewriteUpdateSequence(const RewriteSettings& settings, RewrittenProgram& rewritten) {
  WorkCrew crew;
  RewriteWorkspace workspace(crew);
  return rewriteUpdateSequence(settings, rewritten, workspace);
}

namespace {
// The crew holds two batches of plans and texts at a time: a small input
// gets smaller batches, so that they stay small beside it. Measured: from
// 100,000 rules on (rules / 48) the full batch of 2048, 3 MB about 5%
// faster. Batches of propagation rules, a few atoms each, are larger: the
// crew would otherwise wait to be woken for much of the time; measured: up
// to 16,384, the propagation of a 1 GB input 3.0 s instead of 4.5.
RewriteSettings withBatchesFor(const Model& model, const RewriteSettings& settings) {
  RewriteSettings tuned = settings;
  std::size_t rules = 0;
  for (const UpdateProgram& program : model.updateSequence.programs) rules += ruleCount(program.rules);
  if (tuned.renderBatch == 0) tuned.renderBatch = std::clamp<std::size_t>(rules / 48, 256, 2048);
  if (tuned.propagationBatch == 0) tuned.propagationBatch = std::clamp<std::size_t>(rules / 16, 256, 16384);
  return tuned;
}
}  // namespace

Outcome rewriteUpdateSequence(const RewriteSettings& given, RewrittenProgram& rewritten, RewriteWorkspace& workspace) {
  const RewriteSettings settings = withBatchesFor(rewritten.model, given);
  UpdateSequence& sequence = rewritten.model.updateSequence;
  if (settings.trace) writeErrLine("\nUpdate Rewriting.");
  auto programCount = static_cast<unsigned>(sequence.programs.size());
  layOutGeneratedNames(rewritten.model);
  // The large lists go to unnamed files as they grow, not to memory.
  startSpooling(rewritten.rules);
  startSpooling(rewritten.globalMinimalityConstraints);
  std::optional<Rejectability> lean;
  if (settings.mode == RewriteMode::Lean) {
    lean = analyseRejectability(rewritten.model);
  }
  BatchRendering rendering;
  RuleBatches& batches = *workspace.batches;
  if (!lean) {
    std::size_t largest = 0;
    for (const UpdateProgram& program : sequence.programs) largest = std::max(largest, ruleCount(program.rules));
    largest = std::max(largest, propagationRuleCount(rewritten.model.predicates, programCount));
    startBatchRendering(rendering, settings, largest, workspace.crew);
  }
  for (unsigned level = 0; level < programCount;) {
    if (lean) {
      rewriteLeanProgram(rewritten, sequence.programs[level], level, *lean, settings);
    } else {
      const unsigned batchedEnd = batchedRunEnd(sequence, level, settings, rendering);
      const unsigned end = std::max(batchedEnd, level + 1);
      rewriteRules(rewritten, level, end, programCount, settings, rendering, batches, batchedEnd > level);
      level = end - 1;  // what follows each program follows the stream's last
    }
    // Only -explain reads a program's rules once they are rewritten: a
    // large input's rules are not held beside their text.
    if (!settings.explain) releaseRules(sequence.programs[level].rules);
    if (settings.strict) addStrictnessRules(rewritten, level + 1, settings);
    if (rewritten.names.failure) return rewritten.names.failure;
    ++level;
  }
  if (lean) {
    addLeanPropagationRules(rewritten, *lean, settings);
  } else {
    addPropagationRules(rewritten, programCount, settings, rendering);
  }
  if (testsMinimality(settings)) addMinimalityBase(rewritten, programCount, settings);
  if (settings.brookConstraints) addBrookConstraints(rewritten, settings);
  if (rewritten.names.failure) return rewritten.names.failure;
  if (settings.trace) writeErrLine("Update Rewriting finished.\n");
  return std::nullopt;
}

namespace {
void nameRewrittenRule(RewrittenProgram& rewritten, RulePlan& plan, unsigned level, bool isLast,
                       const RewriteSettings& settings) {
  const Atom& head = plan.rule.head->front();
  auto arity = static_cast<int32_t>(head.arguments ? head.arguments->size() : 0);
  plan.rewritten.update = updatePredicateOf(rewritten.names, rewritten.model, head.predicate, false, level, arity);
  const bool truth = !plan.rule.body && isLast && testsMinimality(settings);
  plan.rewritten.truth = truth ? truthPredicate(rewritten.names, rewritten.model) : 0;
  plan.rewritten.rejection = isLast ? 0
                                    : rejectionPredicateOf(rewritten.names, rewritten.model, level, plan.number,
                                                           static_cast<int32_t>(plan.vars ? plan.vars->size() : 0));
}

void renderRewrittenRule(std::string& chunk, const RewrittenProgram& rewritten, const RulePlan& plan, unsigned level,
                         const BodyText& body, bool isLast, const RewriteSettings& settings) {
  const Rule& rule = plan.rule;
  const Atom& head = rule.head->front();
  // The truth atom that a fact gets with -min or -strict; the last level
  // has no rejection literal.
  const bool truth = !rule.body && isLast && testsMinimality(settings);
  const Dialect dialect = settings.dialect;
  const GeneratedPredicates& generated = rewritten.model.generated;
  TextWriter out(chunk);
  writeRewrittenRule(
      out, dialect, generated, std::span<const Atom>(*rule.head).subspan(1),
      truth ? std::optional<int32_t>(plan.rewritten.truth) : std::nullopt, body, !isLast,
      [&](TextWriter& text) {
        printUpdateAtom(text, dialect, generated, plan.rewritten.update, head.predicate, false, level, head.arguments);
      },
      [&](TextWriter& text) {
        printRejectionAtom(text, generated, plan.rewritten.rejection, level, plan.number, plan.vars);
      });
}

int32_t variableCount(const RulePlan& plan) { return static_cast<int32_t>(plan.vars ? plan.vars->size() : 0); }

// Where an element goes: the index of its group among a batch's groups,
// and how -debug names it.
struct ElementKind {
  unsigned group = 0;  // 0: the rules, 1: the minimality constraints
  std::string_view entry;
  std::string_view ending;
};
constexpr ElementKind rejectionRuleKind{0, rejectionRuleEntry, toRewrittenRules};
constexpr ElementKind rejectionConstraintKind{1, rejectionConstraintEntry, toGlobalMinimalityConstraints};
constexpr ElementKind rewrittenRuleKind{0, rewrittenRuleEntry, toRewrittenRules};

// The elements a rule of level becomes, in the order they are added, each
// as its kind, its naming step and its rendering step: visit(kind, name,
// render). On one thread each is named and then added; on the crew, the
// names of a batch are made on this thread and its texts rendered on the
// crew. body is read by the rendering steps only.
template <typename Visit>
void forEachElement(RewrittenProgram& rewritten, RulePlan& plan, unsigned level, bool isLast, const BodyText& body,
                    const RewriteSettings& settings, Visit visit) {
  if (!isLast) {
    const int32_t arity = variableCount(plan);
    visit(
        rejectionRuleKind, [&] { nameRejectionRule(rewritten, plan.rejection, plan.rule, level, plan.number, arity); },
        [&](std::string& out) {
          renderRejectionRule(out, rewritten, settings.dialect, plan.rejection, plan.rule, level, plan.number,
                              plan.vars, body);
        });
    if (testsMinimality(settings)) {
      visit(
          rejectionConstraintKind,
          [&] { nameRejectionConstraint(rewritten, plan.rejection, level + 1, arity, settings); },
          [&](std::string& out) { renderRejectionConstraint(out, rewritten, plan.rejection, arity, settings); });
    }
  }
  visit(
      rewrittenRuleKind, [&] { nameRewrittenRule(rewritten, plan, level, isLast, settings); },
      [&](std::string& out) { renderRewrittenRule(out, rewritten, plan, level, body, isLast, settings); });
}

// Decodes rules [first, first + count) of program into plans[0, count),
// from share of shares.
void decodeShare(const UpdateProgram& program, std::vector<RulePlan>& plans, std::size_t first, std::size_t count,
                 unsigned share, unsigned shares) {
  const std::size_t begin = shareBegin(count, share, shares), end = shareBegin(count, share + 1, shares);
  if (begin == end) return;
  RuleReader reader = readRulesFrom(program.rules, first + begin);
  for (std::size_t at = begin; at < end && readRule(reader, plans[at].rule); ++at) {
    plans[at].number = static_cast<unsigned>(first + at);
    plans[at].vars = ruleVariables(plans[at].rule);
  }
}

// Visits the elements of the count decoded rules of plans in order, as
// forEachElement does, with each rule's body written into body when one is
// given; gives how many rules the batch keeps. A failure ends the batch,
// and the rewriting, after the rule it came with.
template <typename Visit>
std::size_t visitBatch(RewrittenProgram& rewritten, std::vector<RulePlan>& plans, std::size_t count, unsigned level,
                       bool isLast, const RewriteSettings& settings, BodyText* body, Visit visit) {
  const BodyText noBody;
  for (std::size_t at = 0; at < count; ++at) {
    // What naming a few rules ahead reads is asked for now.
    if (at + 4 < count) prefetchRewriting(rewritten.model, plans[at + 4].rule, level);
    if (body) writeBodyText(rewritten, *body, plans[at].rule, settings.dialect);
    forEachElement(rewritten, plans[at], level, isLast, body ? *body : noBody, settings, visit);
    if (rewritten.names.failure) return at + 1;
  }
  return count;
}

// The batches of programs [first, end), program after program.
void cutIntoBatches(std::vector<BatchSpan>& spans, const UpdateSequence& sequence, unsigned first, unsigned end,
                    std::size_t size) {
  spans.clear();
  for (unsigned level = first; level < end; ++level) {
    const std::size_t total = ruleCount(sequence.programs[level].rules);
    for (std::size_t rule = 0; rule < total; rule += size) spans.push_back({level, rule, std::min(size, total - rule)});
  }
}

// The rules of programs [first, end) in batches. On the crew (onCrew): a
// batch's rules are decoded on the crew two batches ahead, its names made
// on this thread, then its text written on the crew. Where
// making names changes nothing that writing reads (no name gets a counter,
// and no atom is written from its record, as the truth, minimality and
// equality atoms of -min and -strict are), a batch's names are made while
// the crew writes the batch before. The batches of programs [first, end)
// run as one stream: the next program's first batches are decoded, and
// its first batch named, while the last ones of the program before are
// written. A program's rules are let go once its batches are written, as
// the caller does after each program. On one thread, the rule-by-rule
// case, the crew is the caller alone: each element is named and added in
// turn (and traced), so that trace lines and failure messages come in that
// order.
void rewriteRules(RewrittenProgram& rewritten, unsigned first, unsigned end, unsigned programCount,
                  const RewriteSettings& settings, BatchRendering& rendering, RuleBatches& batches, bool onCrew) {
  UpdateSequence& sequence = rewritten.model.updateSequence;
  WorkCrew& crew = onCrew ? *rendering.crew : rendering.alone;
  std::vector<BatchSpan>& spans = batches.spans;
  cutIntoBatches(spans, sequence, first, end, settings.renderBatch);
  std::size_t size = 0;
  for (const BatchSpan& span : spans) size = std::max(size, span.count);
  std::vector<RulePlan>(&plans)[3] = batches.plans;
  for (std::vector<RulePlan>& batch : plans) {
    if (batch.size() < size) batch.resize(size);
  }
  std::vector<BodyText>& bodies = batches.bodies;
  bodies.resize(crewSize(crew));
  RenderedGroup* groups[] = {&rewritten.rules, &rewritten.globalMinimalityConstraints};
  const std::string_view separator = dialectText(settings.dialect).separator;
  std::vector<RenderedGroup*> lastGroups, otherGroups;
  if (onCrew) {
    lastGroups = {&rewritten.rules};
    otherGroups = lastGroups;
    if (testsMinimality(settings)) otherGroups.push_back(&rewritten.globalMinimalityConstraints);
  }
  const bool beside = onCrew && !testsMinimality(settings) && !mayDeclash(rewritten.names, rewritten.model);
  const unsigned shares = startedShares(crew);
  auto decode = [&sequence, &spans, &plans](std::size_t batch, unsigned share, unsigned of) {
    if (batch >= spans.size()) return;
    const BatchSpan& span = spans[batch];
    decodeShare(sequence.programs[span.level], plans[batch % 3], span.first, span.count, share, of);
  };
  startOnCrew(crew, [&](unsigned share) {
    decode(0, share, shares);
    decode(1, share, shares);
  });
  waitForCrew(crew);
  // The programs below released have let go of their rules; the last
  // one's are left to the caller.
  unsigned released = first;
  auto release = [&](std::size_t written) {
    for (; written > 0 && spans[written - 1].level > released; ++released) {
      if (!settings.explain) releaseRules(sequence.programs[released].rules);
    }
  };
  bool writing = false;
  for (std::size_t batch = 0; batch < spans.size() && !rewritten.names.failure; ++batch) {
    const unsigned level = spans[batch].level;
    const bool isLast = level + 1 == programCount;
    std::vector<RulePlan>& named = plans[batch % 3];
    if (!onCrew) {
      release(batch);
      visitBatch(rewritten, named, spans[batch].count, level, isLast, settings, &bodies[0],
                 [&](const ElementKind& kind, auto name, auto render) {
                   name();
                   addElement(rewritten, *groups[kind.group], settings, kind.entry, kind.ending, render);
                 });
      if (!rewritten.names.failure) decode(batch + 2, 0, 1);
      continue;
    }
    if (writing && !beside) {
      finishBatch(rendering);
      writing = false;
    }
    const std::size_t count = visitBatch(rewritten, named, spans[batch].count, level, isLast, settings, nullptr,
                                         [](const ElementKind&, auto name, auto) { name(); });
    if (writing) finishBatch(rendering);
    // Every batch before this one is written, and none is decoded beyond
    // the next.
    release(batch);
    const std::size_t ahead = rewritten.names.failure ? spans.size() : batch + 2;
    startBatch(
        rendering, rewritten, separator, isLast ? lastGroups : otherGroups, count,
        [&rewritten, &named, &bodies, separator, level, isLast, &settings](unsigned share, std::size_t item,
                                                                           std::vector<RenderedText>& texts) {
          RulePlan& plan = named[item];
          BodyText& body = bodies[share];
          writeBodyText(rewritten, body, plan.rule, settings.dialect);
          forEachElement(rewritten, plan, level, isLast, body, settings,
                         [&texts, separator](const ElementKind& kind, auto, auto render) {
                           addRendered(texts[kind.group], separator, render);
                         });
        },
        [&decode, ahead](unsigned share, unsigned of) { decode(ahead, share, of); });
    writing = true;
  }
  if (writing) finishBatch(rendering);
  flushBatches(rendering);
}

// Programs from first on that are written in batches one after the other
// without anything between them: -strict adds its rules after each.
unsigned batchedRunEnd(const UpdateSequence& sequence, unsigned first, const RewriteSettings& settings,
                       const BatchRendering& rendering) {
  auto batched = [&](unsigned level) {
    return crewSize(*rendering.crew) > 1 && rendersInBatches(settings, ruleCount(sequence.programs[level].rules));
  };
  if (!batched(first)) return first;
  unsigned end = first + 1;
  if (settings.strict) return end;
  while (end < sequence.programs.size() && batched(end)) ++end;
  return end;
}
}  // namespace
