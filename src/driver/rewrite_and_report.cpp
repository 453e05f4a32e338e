// Rewriting the update sequence, and the -v statistics and -debug listings.
#include <algorithm>

#include "backend/explanation.h"
#include "base/output.h"
#include "driver/run_end.h"
#include "driver/run_sequence.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/update_rewriting.h"

namespace {
// Reads the finished rewriting, so it must run after rewriteUpdateSequence. The line is built up
// to the word "constraints" and left open, because its ending depends on how minimality is
// decided.
void writeStatistics(const RunPlan& plan, const RewrittenProgram& rewritten) {
  const Model& model = rewritten.model;
  // Built-in predicates are left out and generated names, counted separately, are added: 12 in the
  // table, 3 of them built in, and 5 generated give 14. The constraints are the sum of the input's
  // and the rewriting's consistency constraints.
  std::string line =
      "The rewritten program consits of " + std::to_string(count(model.constants)) + " constants, " +
      std::to_string(count(model.predicates) - model.builtinCount + static_cast<int>(generatedCount(model.generated))) +
      " predicates, " + std::to_string(elementCount(rewritten.rules)) + " rules, and " +
      std::to_string(model.rewrittenConstraints.size() + elementCount(rewritten.consistencyConstraints)) +
      " constraints";
  // plan.integral matters only once minimality is asked for. Then the minimality rules are counted
  // in the same sentence; otherwise they get a line of their own.
  if (plan.minimality == MinimalityPath::None) {
    writeOutLine(line + ".");
  } else if (plan.integral) {
    writeOutLine(line + " plus " + std::to_string(elementCount(rewritten.globalMinimalityRules)) +
                 " minimality rules and " + std::to_string(elementCount(rewritten.globalMinimalityConstraints)) +
                 " minimality constraints.");
  } else {
    writeOutLine(line + ". ");
    writeOutLine(std::to_string(elementCount(rewritten.globalMinimalityRules)) + " global minimality rules and " +
                 std::to_string(elementCount(rewritten.globalMinimalityConstraints)) +
                 " global minimality constraints are used for testing candidates.");
  }
}

// Appends to text rather than writing, so that writeListings can collect its sections in one
// string. The heading appears even when there are no names.
void listNames(std::string& text, Dialect dialect, std::string_view heading,
               const std::vector<std::string_view>& names) {
  text += heading;
  printNames(text, dialect, namesInOrder(names), ", ");
  text += "\n\n";
}

// The generated names are rendered for the listing; more are names of the
// predicate table listed with them.
void listNames(std::string& text, Dialect dialect, std::string_view heading, const std::vector<std::string>& names,
               const std::vector<std::string_view>& more = {}) {
  // The list is a copy because it grows, but its entries only view the strings in names. Those
  // must live until the call below has printed them, which holds for a temporary passed by the
  // caller.
  std::vector<std::string_view> all = more;
  for (const std::string& name : names) all.push_back(name);
  listNames(text, dialect, heading, all);
}

std::vector<std::string> allGeneratedNames(const RewrittenProgram& rewritten) {
  std::vector<std::string> names = generatedNamesOf(rewritten.model, NameFamily::Update);
  // Bound as a non-const reference so that each string can be moved into the result instead of
  // copied.
  for (std::string& name : generatedNamesOf(rewritten.model, NameFamily::Minimality)) names.push_back(std::move(name));
  return names;
}

// An empty group still prints its heading, so a reader can tell that nothing was introduced from a
// listing left out.
void listRules(std::string& text, std::string_view heading, const RenderedGroup& rules) {
  text += heading;
  text += '\n';
  appendJoined(text, rules, "\n");
  text += "\n\n";
}

// The input's constraints, then those the rewriting made.
void listConstraints(std::string& text, Dialect dialect, std::string_view heading, const Model& model,
                     const std::vector<Constraint>& constraints, const RenderedGroup& made, std::string_view after) {
  text += heading;
  text += '\n';
  printConstraints(text, dialect, model.generated, constraints, "\n");
  // The line break belongs between the two groups, so it is added only when both have entries;
  // with either one empty there is nothing to separate.
  if (!constraints.empty() && !isEmpty(made)) text += '\n';
  appendJoined(text, made, "\n");
  text += after;
}

// For constraints that exist only in rendered form: no model or dialect is needed, as the text is
// already made.
void listConstraints(std::string& text, std::string_view heading, const RenderedGroup& constraints,
                     std::string_view after) {
  text += heading;
  text += '\n';
  appendJoined(text, constraints, "\n");
  text += after;
}

// Gathers the whole listing in one string and writes it to standard error at the end, which keeps
// it out of the report on standard output. The minimality sections appear only when a minimality
// path was chosen.
void writeListings(const RunPlan& plan, const RewrittenProgram& rewritten) {
  const bool minimality = plan.minimality != MinimalityPath::None;
  const Dialect dialect = plan.dialect;
  std::string text = "\n";
  const Model& model = rewritten.model;
  listNames(text, dialect, "The following constants have been introduced: ", model.constants.names);
  // This list joins the predicate table with both families of generated names; the lists after it
  // show the families again, one by one.
  listNames(text, dialect, "The following predicates have been introduced: ", allGeneratedNames(rewritten),
            listedPredicateNames(model));
  listNames(text, dialect, "The following update predicates have been introduced: ",
            generatedNamesOf(rewritten.model, NameFamily::Update));
  if (minimality) {
    listNames(text, dialect, "The following minimality predicates have been introduced: ",
              generatedNamesOf(rewritten.model, NameFamily::Minimality));
  }
  listRules(text, "The following rules have been introduced: ", rewritten.rules);
  listConstraints(text, dialect, "The following constraints have been introduced: ", model, model.rewrittenConstraints,
                  rewritten.consistencyConstraints, "\n\n\n");
  if (minimality) {
    listRules(text, "The following (global/integral) minimality rules have been introduced: ",
              rewritten.globalMinimalityRules);
    listConstraints(text, "The following (global/integral) minimality constraints have been introduced: ",
                    rewritten.globalMinimalityConstraints, "\n\n");
  }
  writeErr(text);
}

}  // namespace

// Fills rewritten and, for -explain, kept, before evaluation uses them. The statistics and
// listings come last because they read what the rewriting produced.
void rewriteAndReport(const RunPlan& plan, const Reporter& reporter, const InputFiles& inputs, KeptRules& kept,
                      RewrittenProgram& rewritten, RewriteWorkspace& workspace, std::string& programFile) {
  // With no update programs there is nothing to rewrite and the program file is not opened here,
  // yet -v and -debug still report on the model as it was read.
  if (!rewritten.model.updateSequence.programs.empty()) {
    if (plan.verbose) {
      writeOutLine(plan.leanByDefault ? "Rewriting updates (lean; -f=, -O= or -debug give the full rewriting) ..."
                                      : "Rewriting updates ...");
    }
    openProgramFileEarly(plan, inputs, rewritten, programFile);
    if (Outcome failure = rewriteUpdateSequence(plan.rewrite, rewritten, workspace)) endRunWith(reporter, *failure);
    // The rules are kept while the model still holds them: releaseProgramModel drops them later,
    // and an explanation could not be worked out from the model after that.
    if (plan.explain) keepRulesForExplanation(kept, rewritten.model);
  }
  if (plan.verbose) writeStatistics(plan, rewritten);
  if (plan.debug) writeListings(plan, rewritten);
}
