#pragma once
// Text of model objects in a dialect: brook writes "-p" as "NEG_p" and
// default negation as "~", tarn writes them as "-p" and "not ". Each writer
// appends to out and puts sep before every element but the first, even an element that
// prints nothing. Names come from the model: its tables and the records of
// the generated predicates.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"
#include "model/name_table.h"
#include "model/rule.h"

enum class Dialect { Tarn, Brook };

void printTerms(std::string& out, const ConstantTable& constants, std::span<const Term> terms, std::string_view sep);
void printLiterals(std::string& out, Dialect dialect, const Model& model, std::span<const Literal> literals,
                   std::string_view sep);
void printLiterals(std::string& out, Dialect dialect, const Model& model, const Body& body, std::string_view sep);
void printRules(std::string& out, Dialect dialect, const Model& model, std::span<const Rule> rules,
                std::string_view sep);
void printConstraints(std::string& out, Dialect dialect, const Model& model, std::span<const Constraint> constraints,
                      std::string_view sep);
// Names as listed, for example those of namesInOrder.
void printNames(std::string& out, Dialect dialect, const std::vector<const std::string*>& names, std::string_view sep);

void printAtoms(std::string& out, Dialect dialect, const Model& model, std::span<const Atom> atoms,
                std::string_view sep);

// One element each, for trace lines and rules written piece by piece.
void printAtom(std::string& out, Dialect dialect, const Model& model, const Atom& atom);
void printLiteral(std::string& out, Dialect dialect, const Model& model, const Literal& literal);
void printRule(std::string& out, Dialect dialect, const Model& model, const Rule& rule);
void printConstraint(std::string& out, Dialect dialect, const Model& model, const Constraint& constraint);
// A predicate name as the dialect writes it.
void printPredicateName(std::string& out, Dialect dialect, std::string_view name);

// An atom whose predicate name writeName appends (as tarn writes it).
template <typename WriteName>
void printAtomWith(std::string& out, Dialect dialect, const Model& model, WriteName writeName,
                   const std::optional<TermList>& arguments) {
  const std::size_t start = out.size();
  writeName(out);
  if (dialect == Dialect::Brook && out.size() > start && out[start] == '-') out.replace(start, 1, "NEG_");
  if (arguments && !arguments->empty()) {
    out += '(';
    printTerms(out, model.constants, *arguments, ",");
    out += ')';
  }
}
