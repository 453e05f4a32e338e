#pragma once
// Text of model objects in a dialect, spelled as model/dialect.h has it
// (brook writes "-p" as "NEG_p" and default negation as "~"). Each writer
// appends to out and puts sep before every element but the first, even an element that
// prints nothing. Generated predicates are named from generated, their records.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/dialect.h"
#include "model/generated_predicates.h"
#include "model/name_table.h"
#include "model/rule.h"
#include "model/text_writer.h"

void printTerms(std::string& out, const GeneratedPredicates& generated, std::span<const Term> terms,
                std::string_view sep);
void printLiterals(std::string& out, Dialect dialect, const GeneratedPredicates& generated,
                   std::span<const Literal> literals, std::string_view sep);
void printLiterals(std::string& out, Dialect dialect, const GeneratedPredicates& generated, const Body& body,
                   std::string_view sep);
void printRules(std::string& out, Dialect dialect, const GeneratedPredicates& generated, std::span<const Rule> rules,
                std::string_view sep);
void printConstraints(std::string& out, Dialect dialect, const GeneratedPredicates& generated,
                      std::span<const Constraint> constraints, std::string_view sep);
// Names as listed, for example those of namesInOrder.
void printNames(std::string& out, Dialect dialect, const std::vector<std::string_view>& names, std::string_view sep);

void printAtoms(std::string& out, Dialect dialect, const GeneratedPredicates& generated, std::span<const Atom> atoms,
                std::string_view sep);

// One element each, for trace lines and rules written piece by piece.
void printAtom(std::string& out, Dialect dialect, const GeneratedPredicates& generated, const Atom& atom);
void printLiteral(std::string& out, Dialect dialect, const GeneratedPredicates& generated, const Literal& literal);
void printRule(std::string& out, Dialect dialect, const GeneratedPredicates& generated, const Rule& rule);
void printConstraint(std::string& out, Dialect dialect, const GeneratedPredicates& generated,
                     const Constraint& constraint);
// A predicate name as the dialect writes it.
void printPredicateName(std::string& out, Dialect dialect, std::string_view name);

// The same through a writer, for rules written piece by piece: while it
// lives, nothing else appends to its string.
void printAtom(TextWriter& out, Dialect dialect, const GeneratedPredicates& generated, const Atom& atom);
void printLiteral(TextWriter& out, Dialect dialect, const GeneratedPredicates& generated, const Literal& literal);
void printLiterals(TextWriter& out, Dialect dialect, const GeneratedPredicates& generated,
                   std::span<const Literal> literals, std::string_view sep);
// "(t1,...,tk)", nothing for no arguments.
void printArguments(TextWriter& out, const GeneratedPredicates& generated, const std::optional<TermList>& arguments);
// The atoms of the update predicate made for the user's predicate (for its
// complement with complement) at level, and of the rejection predicate of
// level and rule, named from what the rewriting knows of them.
void printUpdateAtom(TextWriter& out, Dialect dialect, const GeneratedPredicates& generated, int32_t predicate,
                     int32_t user, bool complement, unsigned level, const std::optional<TermList>& arguments);
void printRejectionAtom(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                        unsigned rule, const std::optional<TermList>& arguments);
