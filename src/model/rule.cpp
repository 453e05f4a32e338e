/*
 * Adds a negated literal at the end and a positive one at firstNegative, which then moves up.
 */
#include "model/rule.h"

void addLiteral(Body& body, const Literal& literal) {
  if (literal.negated) {
    body.literals.push_back(literal);
    return;
  }
  body.literals.insert(body.literals.begin() + static_cast<std::ptrdiff_t>(body.firstNegative), literal);
  ++body.firstNegative;
}

Body makeBody(const Literal& first) {
  Body body;
  addLiteral(body, first);
  return body;
}
