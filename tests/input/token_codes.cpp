/*
 * Translates the lexer's token kinds into the codes declared by the Bison grammar's header, so
 * that a Bison parser can be fed from the same lexer. The function keeps no state, and each kind
 * has a code of its own.
 */
#include "input/token_codes.h"

#include "grammar.hpp"

// A switch without a default, compiled with our warnings as errors: the
// build fails when a TokenKind has no case.
int tokenCode(TokenKind kind) {
  switch (kind) {
    // YYEOF is Bison's own end marker, not a token named by the grammar.
    case TokenKind::EndOfInput: return YYEOF;
    case TokenKind::Comma: return COMMA;
    case TokenKind::Dot: return DOT;
    case TokenKind::Colon: return COLON;
    case TokenKind::Semicolon: return SEMICOLON;
    case TokenKind::Minus: return MINUS;
    case TokenKind::Bang: return BANG;
    case TokenKind::Plus: return PLUS;
    case TokenKind::Times: return TIMES;
    case TokenKind::DotDot: return DOTDOT;
    case TokenKind::Slash: return SLASH;
    case TokenKind::Assign: return ASSIGN;
    case TokenKind::Bar: return BAR;
    case TokenKind::V: return V;
    case TokenKind::If: return IF;
    case TokenKind::LParen: return LPAREN;
    case TokenKind::RParen: return RPAREN;
    case TokenKind::LBracket: return LBRACKET;
    case TokenKind::RBracket: return RBRACKET;
    case TokenKind::LBrace: return LBRACE;
    case TokenKind::RBrace: return RBRACE;
    case TokenKind::Eq: return EQ;
    case TokenKind::Ne: return NE;
    case TokenKind::Lt: return LT;
    case TokenKind::Gt: return GT;
    case TokenKind::Le: return LE;
    case TokenKind::Ge: return GE;
    case TokenKind::Not: return NOT;
    case TokenKind::Int: return INT;
    case TokenKind::Succ: return SUCC;
    case TokenKind::Const: return CONST;
    case TokenKind::Anon: return ANON;
    case TokenKind::Ident: return IDENT;
    case TokenKind::Number: return NUMBER;
    case TokenKind::Error: return ERROR;
  }
  // Reached only by a value that matches no case, such as an integer cast to TokenKind. Bison
  // treats YYUNDEF as an undefined token, and the function still returns a value on this path.
  return YYUNDEF;
}
