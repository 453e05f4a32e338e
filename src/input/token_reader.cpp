/*
 * Passes the lexer's next token to the parser, keeping text only for identifiers and numbers.
 */
#include "input/token_reader.h"

#include "input/parse_state.h"

ReadToken readToken(Lexer& lexer, ParseState& state) {
  // A default ReadToken is EndOfInput, so the parser sees a stopped input as ended.
  if (state.stopped) return {};
  Token token = nextToken(lexer, state.diagnostics);
  if (lexer.failure) actionStopInput(state, *lexer.failure);
  ReadToken read{token.kind, {-1}};
  if (token.kind == TokenKind::Ident || token.kind == TokenKind::Number) read.text = actionTokenText(state, token.text);
  return read;
}
