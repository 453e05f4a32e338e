/* The input language. Each action is a single call into the parse actions,
   so this file reads like the grammar. Semantic values are typed handles
   into the actions' statement arenas. */
%code requires {
#include "input/lexer.h"
#include "input/parse_actions.h"
}
%code {
#include "input/parse_input.h"
#include "input/token_codes.h"
int yylex(YYSTYPE* value, Lexer& lexer);
void yyerror(Lexer& lexer, const char* message);
}

%define api.pure full
%param {Lexer& lexer}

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

%token COMMA DOT COLON SEMICOLON MINUS BANG PLUS TIMES ASSIGN BAR V IF
%token LPAREN RPAREN LBRACKET RBRACKET LBRACE RBRACE
%token EQ NE LT GT LE GE NOT INT SUCC ANON ERROR
%token <text> IDENT NUMBER

%type <text> name
%type <term> term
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
  | INT LPAREN term RPAREN                              { $$ = actionBuiltin(Builtin::Int, {$3}); }
  | SUCC LPAREN term COMMA term RPAREN                  { $$ = actionBuiltin(Builtin::Succ, {$3, $5}); }
  | arith LPAREN term COMMA term COMMA term RPAREN      { $$ = actionBuiltin($1, {$3, $5, $7}); }
  | term ASSIGN term arith term                         { $$ = actionBuiltin($4, {$3, $5, $1}); }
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
  ;

%%

int yylex(YYSTYPE* value, Lexer& lexer) {
  // Whatever follows a failure is not read.
  if (actionInputStopped()) return YYEOF;
  Token token = nextToken(lexer);
  if (lexer.failure) actionStopInput(*lexer.failure);
  if (token.kind == TokenKind::Ident || token.kind == TokenKind::Number) {
    value->text = actionTokenText(token.text);
  }
  return tokenCode(token.kind);
}

void yyerror(Lexer& lexer, const char* message) { actionParseError(message, lastTokenDescription(lexer)); }

Outcome parseInput(Lexer& lexer, const InputSettings& settings) {
  actionStartInput(settings);
  yyparse(lexer);
  return actionFinishInput();
}
