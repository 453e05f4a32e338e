#pragma once
// What happens to a complete statement: the safety test, storing it into the
// model, and emptying the variable table for the next statement.
#include "model/rule.h"

// A variable is bound when a binding literal (non-negated, and not one of the
// six comparisons) of the body has it as an argument.
bool isBound(const Body& body, const Term& term);

void acceptRule(Rule rule);
void acceptConstraint(Body body);
