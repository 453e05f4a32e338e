#pragma once
// The record of what the rewriting makes, the writers of its elements and
// the one writer of its "-debug" trace lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/generated_names.h"
#include "model/model.h"
#include "model/rule.h"
#include "rewrite/rendered_group.h"
#include "rewrite/rewrite_settings.h"

// Lean mode: a rejection predicate of the facts of one head predicate and
// level, one atom per list of arguments: duplicate facts are rejected
// together.
struct FactsRejection {
  std::string name;
  unsigned level = 0;
  int32_t headPredicate = 0;
};

// What the rewriting makes of the update sequence, owned by the run. Each
// group holds the text of its elements in the dialect of the rewriting.
// model is the run's model it is made of: its tables name what the groups
// hold, and the generated predicates made so far are kept there and in names.
struct RewrittenProgram {
  explicit RewrittenProgram(Model& runModel) : model(runModel) {}

  Model& model;
  GeneratedNames names;
  RenderedGroup rules;
  RenderedGroup globalMinimalityRules;
  RenderedGroup globalMinimalityConstraints;
  // brook's constraints that p and -p do not hold together; the program
  // file has them right after the input's constraints, in the same group.
  RenderedGroup consistencyConstraints;
  std::vector<FactsRejection> factsRejections;
};

inline constexpr std::string_view toRewrittenRules = "to the rewritten program rules.";
inline constexpr std::string_view toGlobalMinimalityRules = "to the global minimaltiy (strictness) rules.";
inline constexpr std::string_view toGlobalMinimalityConstraints = "to the global minimality (strictness) constraints.";
inline constexpr std::string_view toCurrentModelRules = "to the current model's rules.";
// Traces that name no list end in a second period.
inline constexpr std::string_view toNoList = ".";

// Under -debug: "Added <entry> <text><ending>" on standard error; nothing
// once making a name failed.
void traceAdded(const RewrittenProgram& rewritten, const RewriteSettings& settings, std::string_view entry,
                const Rule& rule, std::string_view ending);
void traceAdded(const RewrittenProgram& rewritten, const RewriteSettings& settings, std::string_view entry,
                const Constraint& constraint, std::string_view ending);
void traceAdded(const RewrittenProgram& rewritten, const RewriteSettings& settings, std::string_view entry,
                std::string_view text, std::string_view ending);

// Appends to group, one of rewritten's, the element that render writes, in
// the dialect of settings, and traces it.
template <typename Render>
void addElement(const RewrittenProgram& rewritten, RenderedGroup& group, const RewriteSettings& settings,
                std::string_view entry, std::string_view ending, Render render) {
  std::string_view separator = dialectText(settings.dialect).separator;
  std::size_t start = addRendered(group, separator, render);
  if (settings.trace) {
    traceAdded(rewritten, settings, entry, std::string_view(group.chunks.back()).substr(start), ending);
  }
}
void addRule(const RewrittenProgram& rewritten, RenderedGroup& group, const RewriteSettings& settings,
             std::string_view entry, const Rule& rule, std::string_view ending);
void addConstraint(const RewrittenProgram& rewritten, RenderedGroup& group, const RewriteSettings& settings,
                   std::string_view entry, const Constraint& constraint, std::string_view ending);

// Gives back the rendered groups' text once the program file is written.
void releaseRendered(RewrittenProgram& rewritten);

// Atom of a predicate index with the given arguments.
Atom makeAtom(int32_t predicate, std::optional<TermList> arguments = std::nullopt);
Literal positive(Atom atom);
Literal negative(Atom atom);

// X0, ..., X(k-1), or no list for k = 0.
std::optional<TermList> variableList(int32_t count);
std::optional<TermList> ruleVariables(const Rule& rule);
