#pragma once
// What happens to a complete statement: the safety test and storing it into
// the model.
#include "model/rule.h"

// A variable is bound when a binding literal (non-negated, and not one of the
// six comparisons) of the body has it as an argument.
bool isBound(const Body& body, const Term& term);

void acceptRule(Rule rule);
void acceptConstraint(Body body);
