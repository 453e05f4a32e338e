/* The input language. Each action is a single call into the parse actions,
   so this file reads like the grammar. Semantic values are handles into the
   actions' statement arenas. */
%code requires {
#include "input/lexer.h"
}
%code {
#include "input/parse_actions.h"
#include "input/parse_input.h"
#include "input/token_codes.h"
int yylex(int* value, Lexer& lexer);
void yyerror(Lexer& lexer, const char* message);
}

%define api.pure full
%define api.value.type {int}
%param {Lexer& lexer}

%token COMMA DOT COLON SEMICOLON MINUS BANG PLUS TIMES ASSIGN BAR V IF
%token LPAREN RPAREN LBRACKET RBRACKET LBRACE RBRACE
%token EQ NE LT GT LE GE NOT INT SUCC ANON IDENT NUMBER ERROR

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
  : %empty                          { actionStartProgram(); }
  | statements statement
  ;

statement
  : rule DOT                        { actionAcceptRule($1); }
  | IF body DOT                     { actionAcceptConstraint($2); }
  ;

rule
  : atom                            { $$ = actionRule($1, noBody); }
  | atom IF                         { $$ = actionRule($1, noBody); }
  | atom IF body                    { $$ = actionRule($1, $3); }
  ;

body
  : literal                         { $$ = actionBody($1); }
  | body COMMA literal              { $$ = actionAddToBody($1, $3); }
  ;

literal
  : atom                            { $$ = actionLiteral($1, false); }
  | NOT atom                        { $$ = actionLiteral($2, true); }
  | builtin                         { $$ = actionLiteral($1, false); }
  ;

atom
  : name                            { $$ = actionAtom($1, false, noTerms); }
  | MINUS name                      { $$ = actionAtom($2, true, noTerms); }
  | name LPAREN terms RPAREN        { $$ = actionAtom($1, false, $3); }
  | MINUS name LPAREN terms RPAREN  { $$ = actionAtom($2, true, $4); }
  ;

terms
  : term                            { $$ = actionTerms($1); }
  | terms COMMA term                { $$ = actionAddTerm($1, $3); }
  ;

term
  : name                            { $$ = actionNameTerm($1); }
  | NUMBER                          { $$ = actionNumberTerm($1); }
  | ANON                            { $$ = actionAnonymousTerm(); }
  ;

name
  : IDENT                           { $$ = actionIdentName($1); }
  | V                               { $$ = actionVName(); }
  ;

builtin
  : compare LPAREN term COMMA term RPAREN               { $$ = actionBuiltin($1, {$3, $5}); }
  | term compare term                                   { $$ = actionBuiltin($2, {$1, $3}); }
  | INT LPAREN term RPAREN                              { $$ = actionBuiltin(actionOperator(Builtin::Int), {$3}); }
  | SUCC LPAREN term COMMA term RPAREN                  { $$ = actionBuiltin(actionOperator(Builtin::Succ), {$3, $5}); }
  | arith LPAREN term COMMA term COMMA term RPAREN      { $$ = actionBuiltin($1, {$3, $5, $7}); }
  | term ASSIGN term arith term                         { $$ = actionBuiltin($4, {$3, $5, $1}); }
  ;

compare
  : EQ                              { $$ = actionOperator(Builtin::Eq); }
  | NE                              { $$ = actionOperator(Builtin::Ne); }
  | LT                              { $$ = actionOperator(Builtin::Lt); }
  | GT                              { $$ = actionOperator(Builtin::Gt); }
  | LE                              { $$ = actionOperator(Builtin::Le); }
  | GE                              { $$ = actionOperator(Builtin::Ge); }
  ;

arith
  : PLUS                            { $$ = actionOperator(Builtin::Plus); }
  | TIMES                           { $$ = actionOperator(Builtin::Times); }
  ;

%%

int yylex(int* value, Lexer& lexer) {
  // Whatever follows a failure is not read.
  if (actionInputStopped()) return YYEOF;
  Token token = nextToken(lexer);
  if (lexer.failure) actionStopInput(*lexer.failure);
  if (token.kind == TokenKind::Ident || token.kind == TokenKind::Number) *value = actionTokenText(std::move(token.text));
  return tokenCode(token.kind);
}

void yyerror(Lexer& lexer, const char* message) { actionParseError(message, lastTokenDescription(lexer)); }

Outcome parseInput(Lexer& lexer, const InputSettings& settings) {
  actionStartInput(settings);
  yyparse(lexer);
  return actionFinishInput();
}
