/*
 * Puts elements of the rewritten program into their rendered groups, reports them for tracing, and
 * builds the small atoms, literals and variable lists that generated rules are made of. Adding a
 * rule or constraint hands addElement a callback that prints it with the run's dialect and the
 * model's generated names. The tracing overloads share one template and differ only in how the
 * element is printed. Once the groups are released, their text is gone, so it has to be written
 * out before that.
 */
#include "rewrite/rewritten_program.h"

#include <string>

#include "base/output.h"
#include "model/generated_names.h"
#include "model/rule_text.h"

namespace {
template <typename Element, typename Writer>
void trace(const RewrittenProgram& rewritten, const RewriteSettings& settings, std::string_view entry,
           const Element& element, std::string_view ending, Writer write) {
  // Checked before the line is built, so a run without tracing prints no element twice. After a
  // failure in making names nothing more is reported.
  if (!settings.trace || rewritten.names.failure) return;
  std::string line = "Added ";
  line += entry;
  line += ' ';
  write(line, element);
  line += ending;
  writeErrLine(line);
}
}  // namespace

void traceAdded(const RewrittenProgram& rewritten, const RewriteSettings& settings, std::string_view entry,
                const Rule& rule, std::string_view ending) {
  trace(rewritten, settings, entry, rule, ending,
        [&](std::string& line, const Rule& element) { printRule(line, settings.dialect, rewritten.model.generated, element); });
}

void traceAdded(const RewrittenProgram& rewritten, const RewriteSettings& settings, std::string_view entry,
                const Constraint& constraint, std::string_view ending) {
  trace(rewritten, settings, entry, constraint, ending, [&](std::string& line, const Constraint& element) {
    printConstraint(line, settings.dialect, rewritten.model.generated, element);
  });
}

// For an element that is already text: it goes into the line as it stands, so the dialect plays no
// part.
void traceAdded(const RewrittenProgram& rewritten, const RewriteSettings& settings, std::string_view entry,
                std::string_view text, std::string_view ending) {
  trace(rewritten, settings, entry, text, ending, [](std::string& line, std::string_view element) { line += element; });
}

void addRule(const RewrittenProgram& rewritten, RenderedGroup& group, const RewriteSettings& settings,
             std::string_view entry, const Rule& rule, std::string_view ending) {
  addElement(rewritten, group, settings, entry, ending,
             [&](std::string& out) { printRule(out, settings.dialect, rewritten.model.generated, rule); });
}

void addConstraint(const RewrittenProgram& rewritten, RenderedGroup& group, const RewriteSettings& settings,
                   std::string_view entry, const Constraint& constraint, std::string_view ending) {
  addElement(rewritten, group, settings, entry, ending,
             [&](std::string& out) { printConstraint(out, settings.dialect, rewritten.model.generated, constraint); });
}

// Each group is replaced by a new empty one, which also resets its element count and closes a
// temporary spool file; a spool that is the caller's output file stays open.
void releaseRendered(RewrittenProgram& rewritten) {
  // The rendered groups are large blocks, returned at once.
  release(rewritten.rules);
  release(rewritten.globalMinimalityRules);
  release(rewritten.globalMinimalityConstraints);
  release(rewritten.consistencyConstraints);
}

Atom makeAtom(int32_t predicate, std::optional<TermList> arguments) {
  return Atom{predicate, std::move(arguments)};
}

Literal positive(Atom atom) { return Literal{std::move(atom), false}; }
Literal negative(Atom atom) { return Literal{std::move(atom), true}; }

// No variables gives no list at all rather than an empty one, the form an atom without arguments
// has. A count of 3 gives the variables numbered 0, 1 and 2.
std::optional<TermList> variableList(int32_t count) {
  if (count <= 0) return std::nullopt;
  TermList list;
  for (int32_t number = 0; number < count; ++number) list.push_back(Term{TermKind::Variable, number});
  return list;
}

// The list runs up to the highest variable number in the head and in the body, negated literals
// included, not just over the variables that occur. With only variables 0 and 2 in a rule, highest
// becomes 3 and the list holds 0, 1 and 2; a ground rule gives no list.
std::optional<TermList> ruleVariables(const Rule& rule) {
  int32_t highest = 0;
  auto look = [&highest](const Atom& atom) {
    if (!atom.arguments) return;
    for (const auto& term : *atom.arguments) {
      if (term.kind == TermKind::Variable && term.value + 1 > highest) highest = term.value + 1;
    }
  };
  if (rule.head) {
    for (const auto& atom : *rule.head) look(atom);
  }
  if (rule.body) {
    for (const auto& literal : rule.body->literals) look(literal.atom);
  }
  return variableList(highest);
}
