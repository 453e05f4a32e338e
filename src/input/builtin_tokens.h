#pragma once
// Which built-in a token names, for evo's reader and the solvers' reader of
// the program file alike.
#include <optional>

#include "input/lexer.h"
#include "model/builtin.h"

// A comparison, an arithmetic operation, #int or #succ; none for any other token.
inline std::optional<Builtin> builtinOfToken(TokenKind kind) {
  switch (kind) {
    case TokenKind::Eq: return Builtin::Eq;
    case TokenKind::Ne: return Builtin::Ne;
    case TokenKind::Lt: return Builtin::Lt;
    case TokenKind::Gt: return Builtin::Gt;
    case TokenKind::Le: return Builtin::Le;
    case TokenKind::Ge: return Builtin::Ge;
    case TokenKind::Int: return Builtin::Int;
    case TokenKind::Succ: return Builtin::Succ;
    case TokenKind::Plus: return Builtin::Plus;
    case TokenKind::Times: return Builtin::Times;
    default: return std::nullopt;
  }
}
