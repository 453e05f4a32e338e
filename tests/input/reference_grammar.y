/* The input language as an LALR(1) grammar: the reference that the reader's
   own parser is compared with. Each action is a single call into the parse
   actions; semantic values are typed handles into their statement arenas. */
%code requires {
#include "input/lexer.h"
#include "input/parse_actions.h"
#include "input/parse_state.h"
}
%code {
#include "input/parse_input.h"
#include "input/reference_parser.h"
#include "input/token_codes.h"
#include "input/token_reader.h"
int yylex(YYSTYPE* value, Lexer& lexer, ParseState& state);
void yyerror(Lexer& lexer, ParseState& state, const char* message);
}

%define api.pure full
%param {Lexer& lexer} {ParseState& state}

%union {
  TextHandle text;
  TermHandle term;
  TermsHandle terms;
  AtomHandle atom;
  LiteralHandle literal;
  BodyHandle body;
  RuleHandle rule;
  Builtin builtin;
}

%token COMMA DOT DOTDOT COLON SEMICOLON MINUS BANG PLUS TIMES SLASH ASSIGN BAR V IF
%token LPAREN RPAREN LBRACKET RBRACKET LBRACE RBRACE
%token EQ NE LT GT LE GE NOT INT SUCC CONST ANON ERROR
%token <text> IDENT NUMBER

%type <text> name
%type <term> term argument bound number
%type <terms> tuple
%type <terms> terms
%type <atom> atom builtin
%type <literal> literal
%type <body> body
%type <rule> rule
%type <builtin> compare arith

%%

input
  : statements
  | blocks
  ;

blocks
  : LBRACE statements RBRACE
  | blocks LBRACE statements RBRACE
  ;

statements
  : %empty                          { actionStartProgram(state); }
  | statements statement
  ;

statement
  : rule DOT                        { actionAcceptRule(state, $1); }
  | IF body DOT                     { actionAcceptConstraint(state, $2); }
  | CONST name ASSIGN term DOT      { actionDefineConstant(state, $2, $4); }
  ;

rule
  : atom                            { $$ = actionRule(state, $1, noBody); }
  | atom IF                         { $$ = actionRule(state, $1, noBody); }
  | atom IF body                    { $$ = actionRule(state, $1, $3); }
  ;

body
  : literal                         { $$ = actionBody(state, $1); }
  | body COMMA literal              { $$ = actionAddToBody(state, $1, $3); }
  ;

literal
  : atom                            { $$ = actionLiteral(state, $1, false); }
  | NOT atom                        { $$ = actionLiteral(state, $2, true); }
  | builtin                         { $$ = actionLiteral(state, $1, false); }
  ;

atom
  : name                            { $$ = actionAtom(state, $1, false, noTerms); }
  | MINUS name                      { $$ = actionAtom(state, $2, true, noTerms); }
  | name LPAREN terms RPAREN        { $$ = actionAtom(state, $1, false, $3); }
  | MINUS name LPAREN terms RPAREN  { $$ = actionAtom(state, $2, true, $4); }
  ;

terms
  : tuple                           { $$ = $1; }
  | terms SEMICOLON tuple           { $$ = actionPool(state, $1, $3); }
  ;

tuple
  : argument                        { $$ = actionTerms(state, $1); }
  | tuple COMMA argument            { $$ = actionAddTerm(state, $1, $3); }
  ;

argument
  : term                            { $$ = $1; }
  | bound DOTDOT bound              { $$ = actionInterval(state, $1, $3); }
  ;

bound
  : name                            { $$ = actionNameTerm(state, $1); }
  | number                          { $$ = $1; }
  ;

/* Numbers are made as soon as they are read, before the next token tells
   whether they are a term or an interval's bound. */
number
  : NUMBER                          { $$ = actionNumberTerm(state, $1); }
  | MINUS NUMBER                    { $$ = actionNegativeNumberTerm(state, $2); }
  ;

term
  : name                            { $$ = actionNameTerm(state, $1); }
  | number                          { $$ = $1; }
  | ANON                            { $$ = actionAnonymousTerm(state); }
  ;

name
  : IDENT                           { $$ = actionIdentName(state, $1); }
  | V                               { $$ = actionVName(state); }
  ;

builtin
  : compare LPAREN term COMMA term RPAREN               { $$ = actionBuiltin(state, $1, {$3, $5}); }
  | term compare term                                   { $$ = actionBuiltin(state, $2, {$1, $3}); }
  | INT LPAREN term RPAREN                              { $$ = actionBuiltin(state, Builtin::Int, {$3}); }
  | SUCC LPAREN term COMMA term RPAREN                  { $$ = actionBuiltin(state, Builtin::Succ, {$3, $5}); }
  | arith LPAREN term COMMA term COMMA term RPAREN      { $$ = actionBuiltin(state, $1, {$3, $5, $7}); }
  | term ASSIGN term arith term                         { $$ = actionBuiltin(state, $4, {$3, $5, $1}); }
  ;

compare
  : EQ                              { $$ = Builtin::Eq; }
  | NE                              { $$ = Builtin::Ne; }
  | LT                              { $$ = Builtin::Lt; }
  | GT                              { $$ = Builtin::Gt; }
  | LE                              { $$ = Builtin::Le; }
  | GE                              { $$ = Builtin::Ge; }
  ;

arith
  : PLUS                            { $$ = Builtin::Plus; }
  | TIMES                           { $$ = Builtin::Times; }
  | MINUS                           { $$ = Builtin::Minus; }
  | SLASH                           { $$ = Builtin::Divide; }
  ;

%%

int yylex(YYSTYPE* value, Lexer& lexer, ParseState& state) {
  ReadToken token = readToken(lexer, state);
  if (token.kind == TokenKind::Ident || token.kind == TokenKind::Number) value->text = token.text;
  return tokenCode(token.kind);
}

void yyerror(Lexer& lexer, ParseState& state, const char* message) {
  actionParseError(state, message, lastTokenDescription(lexer));
}

Outcome referenceParseInput(Lexer& lexer, Model& model, Diagnostics& diagnostics, const InputSettings& settings) {
  ParseState state(model, diagnostics);
  actionStartInput(state, settings);
  yyparse(lexer, state);
  return actionFinishInput(state);
}
