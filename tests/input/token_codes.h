#pragma once
// Bison's code for each lexer token.
#include "input/lexer.h"

int tokenCode(TokenKind kind);
