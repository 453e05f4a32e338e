// For each handled predicate p, from the newest level down:
//   p_P(i-1)(X) :- p_Pi(X).     -p_P(i-1)(X) :- -p_Pi(X).     (i >= 1)
//   p(X) :- p_P0(X).            -p(X) :- -p_P0(X).            (i = 0)
#include "rewrite/propagation_rules.h"

#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/generated_names.h"
#include "rewrite/rewritten_program.h"

namespace {
void addLevelPropagation(RewrittenProgram& rewritten, int32_t predicate, unsigned level, int32_t arity,
                         std::string_view arguments, const RewriteSettings& settings);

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

}  // namespace

void addPropagationRules(RewrittenProgram& rewritten, unsigned programCount, const RewriteSettings& settings) {
  // The walk is over the live table: names entered behind the current one
  // are met later in the same walk.
  PredicateTable& predicates = rewritten.model.predicates;
  walkInNameOrder(predicates, [&rewritten, &predicates, programCount, &settings](int32_t index) {
    if (rewritten.names.failure) return;
    const std::string& name = nameOf(predicates, index);
    if (!qualifies(rewritten, name, settings.mode) || leftToPositive(rewritten, name, settings.mode)) return;
    int32_t arity = arityOf(predicates, index);
    // Every rule of the predicate has the same arguments: written once.
    std::string arguments;
    {
      TextWriter out(arguments);
      printArguments(out, rewritten.model.generated, variableList(arity));
    }
    for (unsigned level = programCount; level-- > 0;) {
      addLevelPropagation(rewritten, index, level, arity, arguments, settings);
    }
  });
}

namespace {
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

void addSidesRule(RewrittenProgram& rewritten, const Side& head, const Side& body, std::string_view arguments,
                  const RewriteSettings& settings) {
  const Dialect dialect = settings.dialect;
  addElement(rewritten, rewritten.rules, settings, "propagation rule", toRewrittenRules, [&](std::string& chunk) {
    TextWriter out(chunk);
    printSide(rewritten, out, dialect, head, arguments);
    out.put(" :- ");
    printSide(rewritten, out, dialect, body, arguments);
    out.put('.');
  });
}

void addLevelPropagation(RewrittenProgram& rewritten, int32_t predicate, unsigned level, int32_t arity,
                         std::string_view arguments, const RewriteSettings& settings) {
  auto update = [&rewritten, predicate, arity](bool complement, unsigned at) {
    return Side{updatePredicateOf(rewritten, predicate, complement, at, arity), predicate, complement, at};
  };
  if (level >= 1) {
    Side body = update(false, level);
    addSidesRule(rewritten, update(false, level - 1), body, arguments, settings);
    Side complementBody = update(true, level);
    addSidesRule(rewritten, update(true, level - 1), complementBody, arguments, settings);
  } else {
    const std::string name = nameOf(rewritten.model.predicates, predicate);
    Side body = update(false, 0);
    Side head{enterGeneratedPredicate(rewritten, name, arity)};
    addSidesRule(rewritten, head, body, arguments, settings);
    Side complementBody = update(true, 0);
    Side complementHead{enterGeneratedPredicate(rewritten, complementName(name), arity)};
    addSidesRule(rewritten, complementHead, complementBody, arguments, settings);
  }
}
}  // namespace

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
