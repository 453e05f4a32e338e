#pragma once
// Tokens as the parser reads them: the lexer's next token, seen through the
// parse state. Shared by every parser of the input language; inline, since
// it runs once a token.
#include "input/lexer.h"
#include "input/parse_actions.h"
#include "input/parse_state.h"

struct ReadToken {
  TokenKind kind = TokenKind::EndOfInput;
  TextHandle text{-1};  // the kept text of a name or number
};

// After a failure the input ends: nothing more is read. A read failure
// stops the input; a name's or number's text is kept for the statement.
inline ReadToken readToken(Lexer& lexer, ParseState& state) {
  if (state.stopped) return {};
  Token token = nextToken(lexer, state.diagnostics);
  if (lexer.failure) actionStopInput(state, *lexer.failure);
  ReadToken read{token.kind, {-1}};
  if (token.kind == TokenKind::Ident || token.kind == TokenKind::Number) read.text = actionTokenText(state, token.text);
  return read;
}
