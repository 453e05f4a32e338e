#pragma once
// Which built-in a token names, for evo's reader and the solvers' reader of
// the program file alike.
#include <optional>

#include "input/lexer.h"
#include "model/builtin.h"

// A comparison, an arithmetic operation, #int or #succ; none for any other
// token. "-" names subtraction where a built-in stands, as in "-(X,Y,Z)"
// and after "Z = X".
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
    case TokenKind::Minus: return Builtin::Minus;
    case TokenKind::Slash: return Builtin::Divide;
    default: return std::nullopt;
  }
}
