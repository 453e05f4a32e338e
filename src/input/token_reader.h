#pragma once
// Tokens as the parser reads them: the lexer's next token, seen through the
// parse state. Shared by every parser of the input language.
#include "input/lexer.h"
#include "input/parse_actions.h"

struct ParseState;

struct ReadToken {
  TokenKind kind = TokenKind::EndOfInput;
  TextHandle text{-1};  // the kept text of a name or number
};

// After a failure the input ends: nothing more is read. A read failure
// stops the input; a name's or number's text is kept for the statement.
ReadToken readToken(Lexer& lexer, ParseState& state);
