// The input language, read by recursive descent:
//
//   input      : statements | blocks
//   blocks     : "{" statements "}" | blocks "{" statements "}"
//   statements : (empty) | statements statement
//   statement  : rule "." | ":-" body "." | "#const" name "=" term "."
//   rule       : atom | atom ":-" | atom ":-" body
//   body       : literal | body "," literal
//   literal    : atom | "not" atom | builtin
//   atom       : name | "-" name | name "(" terms ")" | "-" name "(" terms ")"
//   terms      : tuple | terms ";" tuple
//   tuple      : argument | tuple "," argument
//   argument   : term | bound ".." bound
//   bound      : name | NUMBER | "-" NUMBER
//   term       : name | NUMBER | "-" NUMBER | "_"
//   name       : IDENT | "v"
//   builtin    : compare "(" term "," term ")" | term compare term
//              | "#int" "(" term ")" | "#succ" "(" term "," term ")"
//              | arith "(" term "," term "," term ")" | term "=" term arith term
//   arith      : "+" | "*" | "-" | "/"
//
// Every construct is reported to the parse actions in the order of its
// completion, and a token is read only where the next step depends on it:
// right after a name, a number or a closing token the actions for it run
// before the next token is read, so a message they write names the line of
// that token, and an error is found at the first token that fits no rule.
// Only the first error is reported; nothing after it is read.
#include <initializer_list>

#include "input/builtin_tokens.h"
#include "input/parse_actions.h"
#include "input/parse_input.h"
#include "input/parse_state.h"
#include "input/token_reader.h"

namespace {
struct Parser {
  Lexer& lexer;
  ParseState& state;
  bool held = false;  // the next token has been read
  ReadToken next;
};

[[gnu::noinline]] void readNext(Parser& parser) {
  parser.next = readToken(parser.lexer, parser.state);
  parser.held = true;
}

// The next token, read when it is not yet: most calls find it read, so
// that test is all they cost.
inline TokenKind lookahead(Parser& parser) {
  if (!parser.held) readNext(parser);
  return parser.next.kind;
}

// Consumes the token read; the text of a name or number.
TextHandle shift(Parser& parser) {
  parser.held = false;
  return parser.next.text;
}

// Reports the token read as the place of the error; false, so that every
// caller gives up.
bool syntaxError(Parser& parser) {
  actionParseError(parser.state, "syntax error", lastTokenDescription(parser.lexer));
  return false;
}

bool expect(Parser& parser, TokenKind kind) {
  if (lookahead(parser) != kind) return syntaxError(parser);
  shift(parser);
  return true;
}

bool startsName(TokenKind kind) { return kind == TokenKind::Ident || kind == TokenKind::V; }

bool startsAtom(TokenKind kind) { return startsName(kind) || kind == TokenKind::Minus; }

bool startsStatement(TokenKind kind) {
  return startsAtom(kind) || kind == TokenKind::If || kind == TokenKind::Const;
}

bool isComparison(TokenKind kind) {
  switch (kind) {
    case TokenKind::Eq:
    case TokenKind::Ne:
    case TokenKind::Lt:
    case TokenKind::Gt:
    case TokenKind::Le:
    case TokenKind::Ge: return true;
    default: return false;
  }
}

bool isArithmetic(TokenKind kind) {
  return kind == TokenKind::Plus || kind == TokenKind::Times || kind == TokenKind::Minus || kind == TokenKind::Slash;
}

bool startsTerm(TokenKind kind) {
  return startsName(kind) || kind == TokenKind::Number || kind == TokenKind::Anon;
}

bool startsLiteral(TokenKind kind) {
  return startsAtom(kind) || startsTerm(kind) || isComparison(kind) || isArithmetic(kind) ||
         kind == TokenKind::Not || kind == TokenKind::Int || kind == TokenKind::Succ;
}

// Called with a comparison or an arithmetic token.
Builtin builtinOf(TokenKind kind) { return *builtinOfToken(kind); }

// A name whose first token is the next one (IDENT or "v"). Its action runs
// before anything after it is read.
TextHandle name(Parser& parser) {
  if (lookahead(parser) == TokenKind::V) {
    shift(parser);
    return actionVName(parser.state);
  }
  return actionIdentName(parser.state, shift(parser));
}

// The same after "-".
TextHandle negatedName(Parser& parser) {
  if (lookahead(parser) == TokenKind::V) {
    shift(parser);
    return actionNegatedVName(parser.state);
  }
  return actionNegatedName(parser.state, shift(parser));
}

bool term(Parser& parser, TermHandle& result) {
  switch (lookahead(parser)) {
    case TokenKind::Ident:
    case TokenKind::V: result = actionNameTerm(parser.state, name(parser)); return true;
    case TokenKind::Number: result = actionNumberTerm(parser.state, shift(parser)); return true;
    case TokenKind::Minus:
      shift(parser);
      if (lookahead(parser) != TokenKind::Number) return syntaxError(parser);
      result = actionNegativeNumberTerm(parser.state, shift(parser));
      return true;
    case TokenKind::Anon:
      shift(parser);
      result = actionAnonymousTerm(parser.state);
      return true;
    default: return syntaxError(parser);
  }
}

// An argument of an atom: a term, or an interval of two bounds.
bool argument(Parser& parser, TermHandle& result) {
  const bool anonymous = lookahead(parser) == TokenKind::Anon;
  if (!term(parser, result)) return false;
  if (anonymous || lookahead(parser) != TokenKind::DotDot) return true;
  shift(parser);
  if (lookahead(parser) == TokenKind::Anon) return syntaxError(parser);
  TermHandle high;
  if (!term(parser, high)) return false;
  result = actionInterval(parser.state, result, high);
  return true;
}

// After "(": the arguments, argument lists of a pool apart by ";", and the
// closing ")". A pool takes each further list once it is complete.
bool terms(Parser& parser, TermsHandle& result) {
  TermHandle first;
  if (!argument(parser, first)) return false;
  result = actionTerms(parser.state, first);
  TermsHandle tuple = result;
  bool pooled = false;
  while (true) {
    switch (lookahead(parser)) {
      case TokenKind::Comma: {
        shift(parser);
        TermHandle more;
        if (!argument(parser, more)) return false;
        tuple = actionAddTerm(parser.state, tuple, more);
        break;
      }
      case TokenKind::Semicolon: {
        if (pooled) result = actionPool(parser.state, result, tuple);
        shift(parser);
        TermHandle next;
        if (!argument(parser, next)) return false;
        tuple = actionTerms(parser.state, next);
        pooled = true;
        break;
      }
      case TokenKind::RParen:
        if (pooled) result = actionPool(parser.state, result, tuple);
        shift(parser);
        return true;
      default:
        if (pooled) result = actionPool(parser.state, result, tuple);
        return syntaxError(parser);
    }
  }
}

// The rest of an atom once its name is read: its arguments, if any.
bool atomAfterName(Parser& parser, TextHandle atomName, bool classicallyNegated, AtomHandle& result) {
  TermsHandle arguments = noTerms;
  if (lookahead(parser) == TokenKind::LParen) {
    shift(parser);
    if (!terms(parser, arguments)) return false;
  }
  result = actionAtom(parser.state, atomName, classicallyNegated, arguments);
  return true;
}

// A classically negated atom once its "-" is read.
bool negatedAtom(Parser& parser, AtomHandle& result) {
  if (!startsName(lookahead(parser))) return syntaxError(parser);
  return atomAfterName(parser, negatedName(parser), true, result);
}

// An atom whose first token (a name or "-") is the next one.
bool atom(Parser& parser, AtomHandle& result) {
  if (lookahead(parser) == TokenKind::Minus) {
    shift(parser);
    return negatedAtom(parser, result);
  }
  return atomAfterName(parser, name(parser), false, result);
}

// The terms of a built-in written as a call, from "(" to ")".
bool callTerms(Parser& parser, std::size_t count, TermHandle (&result)[3]) {
  if (!expect(parser, TokenKind::LParen)) return false;
  for (std::size_t at = 0; at < count; ++at) {
    if (at > 0 && !expect(parser, TokenKind::Comma)) return false;
    if (!term(parser, result[at])) return false;
  }
  return expect(parser, TokenKind::RParen);
}

// An arithmetic built-in written as a call, once its operator is read.
bool arithmeticCall(Parser& parser, Builtin builtin, AtomHandle& result) {
  TermHandle arguments[3];
  if (!callTerms(parser, 3, arguments)) return false;
  result = actionBuiltin(parser.state, builtin, {arguments[0], arguments[1], arguments[2]});
  return true;
}

// A built-in written as a call: "#int", "#succ", a comparison or an
// arithmetic operator, then its terms.
bool builtinCall(Parser& parser, AtomHandle& result) {
  const TokenKind kind = lookahead(parser);
  shift(parser);
  if (isArithmetic(kind)) return arithmeticCall(parser, builtinOf(kind), result);
  TermHandle arguments[3];
  if (kind == TokenKind::Int) {
    if (!callTerms(parser, 1, arguments)) return false;
    result = actionBuiltin(parser.state, Builtin::Int, {arguments[0]});
  } else if (kind == TokenKind::Succ) {
    if (!callTerms(parser, 2, arguments)) return false;
    result = actionBuiltin(parser.state, Builtin::Succ, {arguments[0], arguments[1]});
  } else {
    if (!callTerms(parser, 2, arguments)) return false;
    result = actionBuiltin(parser.state, builtinOf(kind), {arguments[0], arguments[1]});
  }
  return true;
}

// A built-in written infix, once its first term is read: "T op T" or
// "T = T op T".
bool builtinInfix(Parser& parser, TermHandle first, AtomHandle& result) {
  const TokenKind kind = lookahead(parser);
  if (kind == TokenKind::Assign) {
    shift(parser);
    TermHandle left, right;
    if (!term(parser, left)) return false;
    const TokenKind operation = lookahead(parser);
    if (!isArithmetic(operation)) return syntaxError(parser);
    shift(parser);
    if (!term(parser, right)) return false;
    result = actionBuiltin(parser.state, builtinOf(operation), {left, right, first});
    return true;
  }
  if (!isComparison(kind)) return syntaxError(parser);
  shift(parser);
  TermHandle second;
  if (!term(parser, second)) return false;
  result = actionBuiltin(parser.state, builtinOf(kind), {first, second});
  return true;
}

// A literal whose first token is the next one, which starts a literal.
bool literal(Parser& parser, LiteralHandle& result) {
  AtomHandle read;
  switch (lookahead(parser)) {
    case TokenKind::Minus:
      // A classically negated atom, a subtraction written as a call, or a
      // negative number that starts an infix built-in.
      shift(parser);
      if (lookahead(parser) == TokenKind::LParen) {
        if (!arithmeticCall(parser, Builtin::Minus, read)) return false;
      } else if (lookahead(parser) == TokenKind::Number) {
        TermHandle first = actionNegativeNumberTerm(parser.state, shift(parser));
        if (!builtinInfix(parser, first, read)) return false;
      } else if (!negatedAtom(parser, read)) {
        return false;
      }
      break;
    case TokenKind::Not:
      shift(parser);
      if (!startsAtom(lookahead(parser))) return syntaxError(parser);
      if (!atom(parser, read)) return false;
      result = actionLiteral(parser.state, read, true);
      return true;
    case TokenKind::Ident:
    case TokenKind::V: {
      // An atom, or the first term of an infix built-in: the token after
      // the name decides.
      TextHandle first = name(parser);
      const TokenKind after = lookahead(parser);
      if (after == TokenKind::LParen || after == TokenKind::Comma || after == TokenKind::Dot) {
        if (!atomAfterName(parser, first, false, read)) return false;
      } else {
        if (!builtinInfix(parser, actionNameTerm(parser.state, first), read)) return false;
      }
      break;
    }
    case TokenKind::Number:
    case TokenKind::Anon: {
      TermHandle first;
      if (!term(parser, first)) return false;
      if (!builtinInfix(parser, first, read)) return false;
      break;
    }
    default:
      if (!builtinCall(parser, read)) return false;
      break;
  }
  result = actionLiteral(parser.state, read, false);
  return true;
}

// A body whose first token is the next one, which starts a literal; it ends
// before the first token after it that is no ",".
bool body(Parser& parser, BodyHandle& result) {
  LiteralHandle first;
  if (!literal(parser, first)) return false;
  result = actionBody(parser.state, first);
  while (lookahead(parser) == TokenKind::Comma) {
    shift(parser);
    if (!startsLiteral(lookahead(parser))) return syntaxError(parser);
    LiteralHandle more;
    if (!literal(parser, more)) return false;
    result = actionAddToBody(parser.state, result, more);
  }
  return true;
}

// After "#const": the name, "=", its value and ".".
bool constantDefinition(Parser& parser) {
  if (!startsName(lookahead(parser))) return syntaxError(parser);
  TextHandle constant = name(parser);
  if (!expect(parser, TokenKind::Assign)) return false;
  TermHandle value;
  if (!term(parser, value)) return false;
  if (!expect(parser, TokenKind::Dot)) return false;
  actionDefineConstant(parser.state, constant, value);
  return true;
}

// A statement whose first token is the next one, which starts a statement.
bool statement(Parser& parser) {
  if (lookahead(parser) == TokenKind::Const) {
    shift(parser);
    return constantDefinition(parser);
  }
  if (lookahead(parser) == TokenKind::If) {
    shift(parser);
    if (!startsLiteral(lookahead(parser))) return syntaxError(parser);
    BodyHandle constraint;
    if (!body(parser, constraint)) return false;
    if (!expect(parser, TokenKind::Dot)) return false;
    actionAcceptConstraint(parser.state, constraint);
    return true;
  }
  AtomHandle head;
  if (!atom(parser, head)) return false;
  BodyHandle ruleBody = noBody;
  if (lookahead(parser) == TokenKind::If) {
    shift(parser);
    if (startsLiteral(lookahead(parser)) && !body(parser, ruleBody)) return false;
  }
  RuleHandle rule = actionRule(parser.state, head, ruleBody);
  if (!expect(parser, TokenKind::Dot)) return false;
  actionAcceptRule(parser.state, rule);
  return true;
}

// The statements of a program, up to the first token that starts none.
bool moreStatements(Parser& parser) {
  while (startsStatement(lookahead(parser))) {
    if (!statement(parser)) return false;
  }
  return true;
}

// The statements of a program that starts here.
bool statements(Parser& parser) {
  actionStartProgram(parser.state);
  return moreStatements(parser);
}

// At the end of a part's text, inside a block.
bool endsInsideBlock(Parser& parser, bool partial) {
  return partial && lookahead(parser) == TokenKind::EndOfInput;
}

// The rest of the input from position on; where the text ended, when it
// held no error.
bool input(Parser& parser, InputPosition position, bool partial, std::optional<InputPosition>& reached) {
  switch (position) {
    case InputPosition::Start:
      // Which kind of input this is, the first token tells.
      if (partial && lookahead(parser) == TokenKind::EndOfInput) {
        reached = InputPosition::Start;
        return true;
      }
      if (lookahead(parser) != TokenKind::LBrace) {
        if (!statements(parser)) return false;
        position = InputPosition::InFlatProgram;
      } else {
        position = InputPosition::BetweenBlocks;
      }
      break;
    case InputPosition::InFlatProgram:
      if (!moreStatements(parser)) return false;
      break;
    case InputPosition::InBlock:
      if (!moreStatements(parser)) return false;
      if (endsInsideBlock(parser, partial)) {
        reached = InputPosition::InBlock;
        return true;
      }
      if (!expect(parser, TokenKind::RBrace)) return false;
      position = InputPosition::BetweenBlocks;
      break;
    case InputPosition::BetweenBlocks: break;
  }
  if (position == InputPosition::BetweenBlocks) {
    while (lookahead(parser) == TokenKind::LBrace) {
      shift(parser);
      if (!statements(parser)) return false;
      if (endsInsideBlock(parser, partial)) {
        reached = InputPosition::InBlock;
        return true;
      }
      if (!expect(parser, TokenKind::RBrace)) return false;
    }
  }
  if (!expect(parser, TokenKind::EndOfInput)) return false;
  reached = position;
  return true;
}
}  // namespace

Outcome parseInput(Lexer& lexer, Model& model, Diagnostics& diagnostics, const InputSettings& settings) {
  std::optional<InputPosition> reached;
  return parseInputPart(lexer, model, diagnostics, settings, InputPosition::Start, false, reached);
}

Outcome parseInputPart(Lexer& lexer, Model& model, Diagnostics& diagnostics, const InputSettings& settings,
                       InputPosition position, bool partial, std::optional<InputPosition>& reached) {
  ParseState state(model, diagnostics);
  actionStartInput(state, settings);
  Parser parser{lexer, state, false, {}};
  reached.reset();
  if (!input(parser, position, partial, reached) || actionInputStopped(state)) reached.reset();
  return actionFinishInput(state);
}
