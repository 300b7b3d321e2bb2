// Statements: IF, WHILE, blocks, calls, assignments and the keyword statements, each ended by an
// end of statement.
#include "error_reporting.h"
#include "grammar.h"
#include "grammar_nesting.h"
#include "tokens.h"

namespace rxi {

void Grammar::ParseStatement() {
  if (ParseStatementBody()) EndStatement();
}

// True when the statement wants its end of statement checked; a construct that lacks its closing
// keyword leaves that keyword, or END, to the construct around it.
bool Grammar::ParseStatementBody() {
  if (const Symbol* symbol = tok_.symbol; symbol != nullptr && !symbol->IsKeyword()) {
    if (symbol->type == tok::kProcedure || symbol->type == tok::kFunction) {
      ParseCall(*symbol);
    } else if (symbol->IsVariable()) {
      ParseAssignment();
    } else {
      SkipFrom(62027);
    }
    return true;
  }
  switch (Key()) {
    case tok::kIf:
      return ParseIf();
    case tok::kWhile:
      return ParseWhile();
    case tok::kBegin:
      return ParseBlockStatement();
    case tok::kCall:
      ParseCallStatement();
      return true;
    case tok::kProcedure:
    case tok::kFunction:
      SkipFrom(62018);  // the keyword itself, where a procedure's name should stand
      return true;
    case tok::kReturn:
    case tok::kExit:
      Advance();
      return true;
    case tok::kEndOfStatement:
      Advance();
      return false;
    case tok::kPrint:
      Advance();
      ParseExpressionList();
      return true;
    case tok::kWait:
    case tok::kDelay:
      Advance();
      ParseExpression();
      return true;
    case tok::kOn:
      Advance();
      if (Key() == tok::kChange) {
        ParseChange();
      } else {
        SkipFrom(62028);
      }
      return true;
    case tok::kEmbeddedBlock:
      ParseEmbeddedBlock();
      return true;
    default:
      SkipFrom(62027);
      return true;
  }
}

// An END or the end of the text also ends a statement: dropping them here would lose the end of
// the block around it.
void Grammar::EndStatement() {
  if (code() == tok::kEndOfStatement) {
    Advance();
    return;
  }
  if (Key() == tok::kEnd || code() == tok::kEndOfText) return;
  SkipFrom(62020);
  if (code() == tok::kEndOfStatement) Advance();
}

void Grammar::ParseBlock() {
  while (code() != tok::kEndOfText && Key() != tok::kEnd) ParseStatement();
}

// The statements of IF and WHILE end at any closing keyword, so that one missing ENDIF or WEND
// leaves the constructs around it whole.
void Grammar::ParseStatementsUntilCloser() {
  for (;;) {
    switch (Key()) {
      case tok::kEndOfText:
      case tok::kElse:
      case tok::kEndIf:
      case tok::kWend:
      case tok::kEnd:
        return;
      default:
        ParseStatement();
    }
  }
}

bool Grammar::ParseIf() {
  const Nesting nesting(*this);
  if (!nesting.ok()) return true;
  Advance();
  ParseExpression();
  if (Key() == tok::kThen) {
    Advance();
  } else {
    SkipFrom(62009);
  }
  ParseStatementsUntilCloser();
  if (Key() == tok::kElse) {
    Advance();
    ParseStatementsUntilCloser();
  }
  return Close(tok::kEndIf, 62010);
}

bool Grammar::ParseWhile() {
  const Nesting nesting(*this);
  if (!nesting.ok()) return true;
  Advance();
  ParseExpression();
  ParseStatementsUntilCloser();
  return Close(tok::kWend, 62011);
}

bool Grammar::ParseBlockStatement() {
  const Nesting nesting(*this);
  if (!nesting.ok()) return true;
  Advance();
  ParseBlock();
  return Close(tok::kEnd, 62017);
}

// The closing keyword of a construct; without it the construct's error, and its end of statement
// is left unchecked (the token there belongs to the construct around it).
bool Grammar::Close(int32_t closer, int32_t error) {
  if (Key() == closer) {
    Advance();
    return true;
  }
  errors_.ReportError(error);
  return false;
}

void Grammar::ParseAssignment() {
  const Symbol& target = *tok_.symbol;
  const std::string name = tok_.text;
  Advance();
  if ((target.flags & (sym::kArray | sym::kArrayTag)) != 0 && !ParseSubscripts(target, name)) return;
  if (code() == tok::kEqual || code() == tok::kDoubleEqual || Key() == tok::kEquals) {
    Advance();
    ParseExpression();
    return;
  }
  SkipFrom(62026);
}

void Grammar::ParseCallStatement() {
  Advance();
  if (const Symbol* symbol = tok_.symbol;
      symbol != nullptr && !symbol->IsKeyword() && (symbol->type == tok::kProcedure || symbol->type == tok::kFunction)) {
    ParseCall(*symbol);
    return;
  }
  if ((tok_.identifier && tok_.symbol == nullptr) || code() == tok::kString) {
    errors_.ReportError(62023);
    Advance();
    if (code() == tok::kOpenParen) ParseFreeArguments();
    return;
  }
  SkipFrom(62018);
}

void Grammar::ParseChange() {
  Advance();
  ParseExpression();
  while (code() == tok::kComma) {
    Advance();
    if (tok_.symbol == nullptr || !tok_.symbol->IsVariable()) {
      errors_.ReportError(62027);
      SkipBadOperand();
      continue;
    }
    Advance();
  }
}

}  // namespace rxi
