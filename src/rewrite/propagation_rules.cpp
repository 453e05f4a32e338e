// For each handled predicate p, from the newest level down:
//   p_P(i-1)(X) :- p_Pi(X).     -p_P(i-1)(X) :- -p_Pi(X).     (i >= 1)
//   p(X) :- p_P0(X).            -p(X) :- -p_P0(X).            (i = 0)
#include "rewrite/propagation_rules.h"

#include <cassert>

#include "model/generated_names.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/batch_rendering.h"
#include "rewrite/rewritten_program.h"

namespace {
// Asked of the walk's entries and their complements' entries rather than of
// their names: a large table's look-ups by name would each wait for memory.
bool qualifies(RewrittenProgram& rewritten, int32_t entry, RewriteMode mode) {
  if (mode != RewriteMode::Succinct) {
    return isUserPredicate(rewritten.names, rewritten.model, nameOf(rewritten.model.predicates, entry));
  }
  return hasUpdatePredicateAt(rewritten.names, nameOf(rewritten.model.predicates, entry), entry,
                              complementEntry(rewritten.names, rewritten.model, entry));
}

// -q is left to q when q handles the pair itself.
bool leftToPositive(RewrittenProgram& rewritten, int32_t entry, RewriteMode mode) {
  const std::string_view name = nameOf(rewritten.model.predicates, entry);
  if (name.empty() || name[0] != '-') return false;
  const int32_t positive = complementEntry(rewritten.names, rewritten.model, entry);
  if (positive < 0) return false;
  return mode == RewriteMode::Plain || hasUpdatePredicateAt(rewritten.names, name.substr(1), positive, entry);
}

// A side of a propagation rule: the update predicate of the user's
// predicate (of its complement with complement) at level, or a predicate of
// the table, named from what is known of it.
struct Side {
  int32_t predicate;
  int32_t user = 0;
  bool complement = false;
  unsigned level = 0;
  bool operator==(const Side&) const = default;
};

void printSide(const RewrittenProgram& rewritten, TextWriter& out, Dialect dialect, const Side& side,
               std::string_view arguments) {
  if (!isGeneratedIndex(side.predicate)) {
    printAtom(out, dialect, rewritten.model.generated, makeAtom(side.predicate));
  } else {
    printUpdateAtom(out, dialect, rewritten.model.generated, side.predicate, side.user, side.complement, side.level,
                    std::nullopt);
  }
  out.put(arguments);
}

// A rule's two sides.
struct SidesRule {
  Side head;
  Side body;
  bool operator==(const SidesRule&) const = default;
};

void renderSidesRule(std::string& chunk, const RewrittenProgram& rewritten, Dialect dialect, const SidesRule& rule,
                     std::string_view arguments) {
  TextWriter out(chunk);
  printSide(rewritten, out, dialect, rule.head, arguments);
  out.put(" :- ");
  printSide(rewritten, out, dialect, rule.body, arguments);
  out.put('.');
}

// "(X0,...,X(k-1))": every rule of a predicate has the same arguments.
void writeArguments(const RewrittenProgram& rewritten, std::string& arguments, int32_t arity) {
  arguments.clear();
  TextWriter out(arguments);
  printArguments(out, rewritten.model.generated, variableList(arity));
}

// Makes the sides of the predicate's rules from the newest level down, in
// the order the rewriting makes them, and gives each rule to add once its
// sides are made.
template <typename Add>
void namePropagation(RewrittenProgram& rewritten, int32_t predicate, unsigned programCount, int32_t arity, Add add) {
  // Most are made already, at their computed index: that is looked at
  // here, as updatePredicateOf would first, without the call.
  const GeneratedPredicates& generated = rewritten.model.generated;
  auto update = [&rewritten, &generated, predicate, arity](bool complement, unsigned at) {
    const int32_t laidOut = laidOutUpdate(generated, predicate, complement, at);
    const int32_t made = laidOut >= 0 && isMadeLaidOut(generated, laidOut)
                             ? laidOut
                             : updatePredicateOf(rewritten.names, rewritten.model, predicate, complement, at, arity);
    return Side{made, predicate, complement, at};
  };
  for (unsigned level = programCount; level-- > 0;) {
    if (level >= 1) {
      Side body = update(false, level);
      add(SidesRule{update(false, level - 1), body});
      Side complementBody = update(true, level);
      add(SidesRule{update(true, level - 1), complementBody});
    } else {
      const std::string name(nameOf(rewritten.model.predicates, predicate));
      Side body = update(false, 0);
      add(SidesRule{Side{enterGeneratedPredicate(rewritten.names, rewritten.model, name, arity)}, body});
      Side complementBody = update(true, 0);
      add(SidesRule{Side{enterGeneratedPredicate(rewritten.names, rewritten.model, complementName(name), arity)},
                    complementBody});
    }
  }
}

// The rule-th rule that namePropagation makes for user, from the
// predicates of its head and body: the rest of its sides follows from where
// the rule comes.
SidesRule sidesOf(int32_t user, unsigned programCount, std::size_t rule, int32_t head, int32_t body) {
  const unsigned level = programCount - 1 - static_cast<unsigned>(rule / 2);
  const bool complement = rule % 2 == 1;
  const Side headSide = level >= 1 ? Side{head, user, complement, level - 1} : Side{head};
  return SidesRule{headSide, Side{body, user, complement, level}};
}

// A predicate of a batch: its rules from the firstRule-th on, whose heads
// and bodies are sides[first, first + 2 * count), a head and a body for
// each rule. A predicate of a long sequence has its rules in several
// batches: one whole would hold the text of all of them at once.
struct PropagationPlan {
  int32_t predicate = 0;
  int32_t arity = 0;
  std::size_t first = 0;
  std::size_t count = 0;
  std::size_t firstRule = 0;
};

// Each batch on cache lines of its own, and its rules as little as their
// predicates: the crew reads the batch it writes while the next one is
// filled, and every line written that the crew has read must first be
// taken back from the crew's caches.
struct alignas(64) PropagationBatch {
  std::vector<PropagationPlan> predicates;
  std::vector<int32_t> sides;
  std::vector<std::string> arguments;  // by share
};

// One batch is named while the crew writes the other, where making names
// changes nothing that writing reads (no name gets a counter); else each
// is written before the next is named.
struct PropagationBatches {
  PropagationBatch batches[2];
  unsigned naming = 0;
  bool writing = false;  // the other batch is being written
  bool beside = false;
};

void finishWriting(PropagationBatches& batches, BatchRendering& rendering) {
  if (!batches.writing) return;
  finishBatch(rendering);
  batches.writing = false;
}

// Has the crew write the batch being named; the other one is named next.
void writeNamedBatch(RewrittenProgram& rewritten, PropagationBatches& batches, BatchRendering& rendering,
                     Dialect dialect, unsigned programCount) {
  finishWriting(batches, rendering);
  PropagationBatch& batch = batches.batches[batches.naming];
  batch.arguments.resize(crewSize(*rendering.crew));
  const std::string_view separator = dialectText(dialect).separator;
  startBatch(rendering, rewritten, separator, {&rewritten.rules}, batch.predicates.size(),
             [&rewritten, &batch, dialect, separator, programCount](unsigned share, std::size_t item,
                                                                    std::vector<RenderedText>& texts) {
               const PropagationPlan& plan = batch.predicates[item];
               std::string& arguments = batch.arguments[share];
               writeArguments(rewritten, arguments, plan.arity);
               const int32_t* sides = batch.sides.data() + plan.first;
               for (std::size_t rule = 0; rule < plan.count; ++rule) {
                 const SidesRule sidesRule = sidesOf(plan.predicate, programCount, plan.firstRule + rule,
                                                     sides[2 * rule], sides[2 * rule + 1]);
                 addRendered(texts[0], separator, [&](std::string& out) {
                   renderSidesRule(out, rewritten, dialect, sidesRule, arguments);
                 });
               }
             });
  batches.writing = true;
  if (!batches.beside) finishWriting(batches, rendering);
  batches.naming ^= 1;
  batches.batches[batches.naming].predicates.clear();
  batches.batches[batches.naming].sides.clear();
}
}  // namespace

void addPropagationRules(RewrittenProgram& rewritten, unsigned programCount, const RewriteSettings& settings,
                         BatchRendering& rendering) {
  // The walk is over the live table: names entered behind the current one
  // are met later in the same walk.
  PredicateTable& predicates = rewritten.model.predicates;
  const bool inBatches = crewSize(*rendering.crew) > 1 &&
                         rendersInBatches(settings, propagationRuleCount(predicates, programCount));
  PropagationBatches batches;
  // The names entered here are a user's name and its complement, which
  // look like a generated name only if the user's name does: whether names
  // may get counters does not change during the walk, and without such
  // names none entered is compared with a generated one's text.
  batches.beside = inBatches && !mayDeclash(rewritten.names, rewritten.model);
  std::string arguments;
  walkInNameOrder(
      predicates,
      [&](int32_t index) {
        if (rewritten.names.failure) return;
        if (!qualifies(rewritten, index, settings.mode) || leftToPositive(rewritten, index, settings.mode)) return;
        const int32_t arity = arityOf(predicates, index);
        if (!inBatches) {
          writeArguments(rewritten, arguments, arity);
          namePropagation(rewritten, index, programCount, arity, [&](const SidesRule& rule) {
            addElement(
                rewritten, rewritten.rules, settings, "propagation rule", toRewrittenRules,
                [&](std::string& chunk) { renderSidesRule(chunk, rewritten, settings.dialect, rule, arguments); });
          });
          return;
        }
        // A batch's names are made here, predicate by predicate; its rules are
        // written once it is full, or at a failure, which ends the walk. A
        // batch full in the middle of a predicate's rules is written too,
        // and the predicate's next rules go to the next one.
        std::size_t first = batches.batches[batches.naming].sides.size();
        std::size_t firstRule = 0;
        std::size_t made = 0;  // the predicate's rules
        auto closePlan = [&]() {
          PropagationBatch& batch = batches.batches[batches.naming];
          batch.predicates.push_back(PropagationPlan{index, arity, first, made - firstRule, firstRule});
        };
        namePropagation(rewritten, index, programCount, arity, [&](const SidesRule& rule) {
          PropagationBatch& batch = batches.batches[batches.naming];
          if (batch.sides.size() / 2 >= settings.propagationBatch && made > firstRule) {
            closePlan();
            writeNamedBatch(rewritten, batches, rendering, settings.dialect, programCount);
            first = 0;
            firstRule = made;
          }
          PropagationBatch& into = batches.batches[batches.naming];
          assert(sidesOf(index, programCount, made, rule.head.predicate, rule.body.predicate) == rule);
          into.sides.push_back(rule.head.predicate);
          into.sides.push_back(rule.body.predicate);
          ++made;
        });
        closePlan();
        if (batches.batches[batches.naming].sides.size() / 2 >= settings.propagationBatch || rewritten.names.failure) {
          writeNamedBatch(rewritten, batches, rendering, settings.dialect, programCount);
        }
      },
      nullptr,
      [&rewritten](int32_t index, unsigned stage) {
        prefetchPropagation(rewritten.names, rewritten.model, index, stage);
      });
  if (!batches.batches[batches.naming].predicates.empty()) {
    writeNamedBatch(rewritten, batches, rendering, settings.dialect, programCount);
  }
  finishWriting(batches, rendering);
  flushBatches(rendering);
}

std::size_t propagationRuleCount(const PredicateTable& predicates, unsigned programCount) {
  return static_cast<std::size_t>(count(predicates)) * programCount * 2;
}

void addPropagationRule(RewrittenProgram& rewritten, const Atom& head, const Atom& body,
                        const RewriteSettings& settings) {
  const Dialect dialect = settings.dialect;
  addElement(rewritten, rewritten.rules, settings, "propagation rule", toRewrittenRules, [&](std::string& chunk) {
    TextWriter out(chunk);
    printAtom(out, dialect, rewritten.model.generated, head);
    out.put(" :- ");
    printAtom(out, dialect, rewritten.model.generated, body);
    out.put('.');
  });
}
