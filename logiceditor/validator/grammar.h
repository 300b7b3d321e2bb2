// The grammar of the logic language: a recursive-descent check over the lexer's tokens that
// records errors on their lines and builds nothing. Each construct starts at the token already
// read (tok_) and leaves tok_ at the token that follows it, so no token is read twice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scanner.h"
#include "symbol_table.h"

namespace rxi {

class ErrorReporter;
class ValidatorRun;

class Grammar {
 public:
  // Nesting of parentheses, arguments, subscripts, prefix operators, blocks, IF and WHILE taken
  // together; past it the line is marked fatal and the rest of its statement skipped, so that
  // no text can exhaust the stack.
  static constexpr int kMaxNesting = 256;

  explicit Grammar(ValidatorRun& run);

  // Every top-level item up to the end of the text.
  void ParseText();

 private:
  class Nesting;

  // Tokens and resynchronisation.
  void Advance();
  int32_t code() const { return tok_.code; }
  int32_t Key() const;  // the token's code, unless it names a symbol that is no keyword
  void SkipAfter(int32_t number);
  void SkipFrom(int32_t number);
  void EndDeclarationWith(int32_t number);
  void SkipBadOperand();
  Symbol* Enter(const std::string& name, int32_t type, uint16_t flags);

  // Top level.
  void ParseTopLevel();
  void ParseProcedure();
  int32_t ParseParameters();
  void SkipProcedure();
  void ParseEmbeddedBlock();

  // Declarations.
  void ParseDeclaration(uint16_t scope_flag);
  void ParseVariableList(int32_t type, uint16_t scope_flag);
  bool ParseArrayDeclaration(const std::string& name, const Symbol* existing, int32_t type, uint16_t scope_flag);
  void ParseTagList(int32_t type, uint16_t scope_flag);
  void ParsePrototypes(int32_t type, uint16_t return_flag);
  void ParseConstant();
  bool NextInList();
  void EndDeclaration();

  // Statements.
  void ParseStatement();
  bool ParseStatementBody();
  void EndStatement();
  void ParseBlock();
  void ParseStatementsUntilCloser();
  bool ParseIf();
  bool ParseWhile();
  bool ParseBlockStatement();
  bool Close(int32_t closer, int32_t error);
  void ParseAssignment();
  void ParseCallStatement();
  void ParseChange();

  // Expressions.
  void ParseExpression();
  void ParseLevel(int level);
  void ParseOperand();
  void ParsePrefixed();
  void ParseChangeOperand();
  void ParseFunction(int arity);
  void ParseCall(const Symbol& procedure);
  void ParseArguments(int32_t count);
  void ParseFreeArguments();
  void ParseExpressionList();
  void ExpectCloseParen();
  bool ParseSubscripts(const Symbol& array, const std::string& name);
  void ParseMemberReference(const Symbol& array, const std::string& name);

  Scanner& scanner_;
  SymbolTable& symbols_;
  ErrorReporter& errors_;
  Token tok_;
  int depth_ = 0;
};

}  // namespace rxi
