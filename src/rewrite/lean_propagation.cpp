// For each predicate p that goes through its update predicates (an older
// rule's rejection reads them), T being the highest level whose rule
// defines one, p and its complement each on their own:
//   p_P(L-1)(X) :- p_PL(X).    for L = T, ..., 1
//   p(X) :- p_P0(X).
// Levels above T hold nothing of p, so nothing is carried down from them.
#include "rewrite/lean_propagation.h"

#include "model/generated_names.h"
#include "model/model.h"
#include "rewrite/propagation_rules.h"
#include "rewrite/rewritten_program.h"

void addLeanPropagationRules(RewrittenProgram& rewritten, const Rejectability& analysis,
                             const RewriteSettings& settings) {
  PredicateTable& predicates = rewritten.model.predicates;
  walkInNameOrder(
      predicates,
      [&rewritten, &predicates, &analysis, &settings](int32_t index) {
        auto position = static_cast<std::size_t>(index);
        if (position >= analysis.updateLevelsAbove.size() || analysis.updateLevelsAbove[position] == 0) return;
        const std::string name(nameOf(predicates, index));
        int32_t arity = arityOf(predicates, index);
        auto vars = variableList(arity);
        auto update = [&rewritten, &vars, index, arity](unsigned level) {
          return makeAtom(updatePredicateOf(rewritten.names, rewritten.model, index, false, level, arity), vars);
        };
        for (unsigned level = analysis.updateLevelsAbove[position] - 1; level >= 1; --level) {
          Atom body = update(level);
          addPropagationRule(rewritten, update(level - 1), body, settings);
        }
        Atom body = update(0);
        addPropagationRule(rewritten,
                           makeAtom(enterGeneratedPredicate(rewritten.names, rewritten.model, name, arity), vars), body,
                           settings);
      },
      [&analysis](int32_t index) {
        // Only the heads the analysis saw have anything to propagate.
        auto position = static_cast<std::size_t>(index);
        return position < analysis.updateLevelsAbove.size() && analysis.updateLevelsAbove[position] != 0;
      });
}
