#pragma once
// What happens to a complete statement: the safety test and storing it into
// the model.
#include "model/rule.h"

struct Diagnostics;
struct Model;
struct VariableTable;

// A statement is safe when each variable of its head and of its literals
// that bind nothing is bound: a binding literal (non-negated, and not one of
// the six comparisons) of the body has it as an argument. A safe rule of one
// head atom, or a safe constraint, goes into the model; any other is a
// counted error, reported and counted in diagnostics; the message of an
// unsafe one names the variable, as variables (the statement's) has it.
void acceptRule(Model& model, Rule rule, const VariableTable& variables, Diagnostics& diagnostics);
void acceptConstraint(Model& model, Body body, const VariableTable& variables, Diagnostics& diagnostics);
