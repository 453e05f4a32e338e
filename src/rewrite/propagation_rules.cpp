// For each handled predicate p, from the newest level down:
//   p_P(i-1)(X) :- p_Pi(X).     -p_P(i-1)(X) :- -p_Pi(X).     (i >= 1)
//   p(X) :- p_P0(X).            -p(X) :- -p_P0(X).            (i = 0)
#include "rewrite/propagation_rules.h"

#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/batch_rendering.h"
#include "rewrite/generated_names.h"
#include "rewrite/rewritten_program.h"

namespace {
bool qualifies(const RewrittenProgram& rewritten, const std::string& name, RewriteMode mode) {
  return mode == RewriteMode::Succinct ? hasUpdatePredicate(rewritten, name) : isUserPredicate(rewritten, name);
}

// -q is left to q when q handles the pair itself.
bool leftToPositive(const RewrittenProgram& rewritten, const std::string& name, RewriteMode mode) {
  if (name.empty() || name[0] != '-') return false;
  std::string positiveName = name.substr(1);
  if (!contains(rewritten.model.predicates, positiveName)) return false;
  return mode == RewriteMode::Plain || hasUpdatePredicate(rewritten, positiveName);
}

// A side of a propagation rule: the update predicate of the user's
// predicate (of its complement with complement) at level, or a predicate of
// the table, named from what is known of it.
struct Side {
  int32_t predicate;
  int32_t user = 0;
  bool complement = false;
  unsigned level = 0;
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
  auto update = [&rewritten, predicate, arity](bool complement, unsigned at) {
    return Side{updatePredicateOf(rewritten, predicate, complement, at, arity), predicate, complement, at};
  };
  for (unsigned level = programCount; level-- > 0;) {
    if (level >= 1) {
      Side body = update(false, level);
      add(SidesRule{update(false, level - 1), body});
      Side complementBody = update(true, level);
      add(SidesRule{update(true, level - 1), complementBody});
    } else {
      const std::string name = nameOf(rewritten.model.predicates, predicate);
      Side body = update(false, 0);
      add(SidesRule{Side{enterGeneratedPredicate(rewritten, name, arity)}, body});
      Side complementBody = update(true, 0);
      add(SidesRule{Side{enterGeneratedPredicate(rewritten, complementName(name), arity)}, complementBody});
    }
  }
}

// A predicate of a batch: its rules are rules[first, first + count).
struct PropagationPlan {
  int32_t arity = 0;
  std::size_t first = 0;
  std::size_t count = 0;
};

struct PropagationBatch {
  std::vector<PropagationPlan> predicates;
  std::vector<SidesRule> rules;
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

std::string_view separatorOf(Dialect dialect) { return dialect == Dialect::Brook ? ",\n" : "\n"; }

void finishWriting(PropagationBatches& batches, BatchRendering& rendering) {
  if (!batches.writing) return;
  finishBatch(rendering);
  batches.writing = false;
}

// Has the crew write the batch being named; the other one is named next.
void writeNamedBatch(RewrittenProgram& rewritten, PropagationBatches& batches, BatchRendering& rendering,
                     Dialect dialect) {
  finishWriting(batches, rendering);
  PropagationBatch& batch = batches.batches[batches.naming];
  batch.arguments.resize(crewSize(rendering.crew));
  const std::string_view separator = separatorOf(dialect);
  startBatch(rendering, rewritten, separator, {&rewritten.rules}, batch.predicates.size(),
             [&rewritten, &batch, dialect, separator](unsigned share, std::size_t item,
                                                      std::vector<RenderedText>& texts) {
               const PropagationPlan& plan = batch.predicates[item];
               std::string& arguments = batch.arguments[share];
               writeArguments(rewritten, arguments, plan.arity);
               for (std::size_t rule = plan.first; rule < plan.first + plan.count; ++rule) {
                 addRendered(texts[0], separator, [&](std::string& out) {
                   renderSidesRule(out, rewritten, dialect, batch.rules[rule], arguments);
                 });
               }
             });
  batches.writing = true;
  if (!batches.beside) finishWriting(batches, rendering);
  batches.naming ^= 1;
  batches.batches[batches.naming].predicates.clear();
  batches.batches[batches.naming].rules.clear();
}
}  // namespace

void addPropagationRules(RewrittenProgram& rewritten, unsigned programCount, const RewriteSettings& settings,
                         BatchRendering& rendering) {
  // The walk is over the live table: names entered behind the current one
  // are met later in the same walk.
  PredicateTable& predicates = rewritten.model.predicates;
  const bool inBatches = crewSize(rendering.crew) > 1 &&
                         rendersInBatches(settings, propagationRuleCount(predicates, programCount));
  PropagationBatches batches;
  // The names entered here are a user's name and its complement, which
  // look like a generated name only if the user's name does: whether names
  // may get counters does not change during the walk, and without such
  // names none entered is compared with a generated one's text.
  batches.beside = inBatches && !mayDeclash(rewritten);
  std::string arguments;
  walkInNameOrder(predicates, [&](int32_t index) {
    if (rewritten.names.failure) return;
    const std::string& name = nameOf(predicates, index);
    if (!qualifies(rewritten, name, settings.mode) || leftToPositive(rewritten, name, settings.mode)) return;
    const int32_t arity = arityOf(predicates, index);
    if (!inBatches) {
      writeArguments(rewritten, arguments, arity);
      namePropagation(rewritten, index, programCount, arity, [&](const SidesRule& rule) {
        addElement(rewritten, rewritten.rules, settings, "propagation rule", toRewrittenRules,
                   [&](std::string& chunk) { renderSidesRule(chunk, rewritten, settings.dialect, rule, arguments); });
      });
      return;
    }
    // A batch's names are made here, predicate by predicate; its rules are
    // written once it is full, or at a failure, which ends the walk.
    PropagationBatch& batch = batches.batches[batches.naming];
    batch.predicates.push_back(PropagationPlan{arity, batch.rules.size(), 0});
    namePropagation(rewritten, index, programCount, arity,
                    [&](const SidesRule& rule) { batch.rules.push_back(rule); });
    batch.predicates.back().count = batch.rules.size() - batch.predicates.back().first;
    if (batch.rules.size() >= settings.renderBatch || rewritten.names.failure) {
      writeNamedBatch(rewritten, batches, rendering, settings.dialect);
    }
  });
  if (!batches.batches[batches.naming].predicates.empty()) {
    writeNamedBatch(rewritten, batches, rendering, settings.dialect);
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
