// The top level of a procedure file: procedures, global declarations, constants and embedded
// blocks; and the token handling that every construct shares.
#include <new>

#include "error_reporting.h"
#include "grammar.h"
#include "grammar_nesting.h"
#include "tokens.h"
#include "validator_run.h"

namespace rxi {

namespace {
constexpr int32_t kNotKeyword = -100;
}

Grammar::Grammar(ValidatorRun& run) : scanner_(run.scanner()), symbols_(run.symbols()), errors_(run.errors()) {}

Grammar::Nesting::Nesting(Grammar& grammar) : grammar_(grammar), ok_(++grammar.depth_ <= kMaxNesting) {
  if (ok_) return;
  grammar_.errors_.FatalNesting();
  grammar_.scanner_.PushBackToken(grammar_.tok_);
  SkipStatement(grammar_.scanner_);
  grammar_.Advance();
}

void Grammar::Advance() { scanner_.NextToken(tok_); }

// Keyword roles belong to keywords and the lexer's tokens: a variable whose type number equals a
// keyword's (INTEGER, TAG ...) is no keyword.
int32_t Grammar::Key() const {
  if (tok_.symbol != nullptr && !tok_.symbol->IsKeyword()) return kNotKeyword;
  return tok_.code;
}

// The current token is the offending one and is dropped; the skip starts after it.
void Grammar::SkipAfter(int32_t number) {
  ReportErrorAndSkip(errors_, scanner_, number);
  Advance();
}

// The current token is where the skip starts, so a line end already read ends it at once.
void Grammar::SkipFrom(int32_t number) {
  scanner_.PushBackToken(tok_);
  ReportErrorAndSkip(errors_, scanner_, number);
  Advance();
}

void Grammar::EndDeclarationWith(int32_t number) {
  SkipFrom(number);
  if (code() == tok::kEndOfStatement) Advance();
}

Symbol* Grammar::Enter(const std::string& name, int32_t type, uint16_t flags) {
  return symbols_.NewSymbol(name, static_cast<uint16_t>(type), flags);
}

void Grammar::ParseText() {
  Advance();
  while (code() != tok::kEndOfText) ParseTopLevel();
}

void Grammar::ParseTopLevel() {
  switch (Key()) {
    case tok::kProcedure:
      ParseProcedure();
      return;
    case tok::kEndOfStatement:
      Advance();
      return;
    case tok::kDeclare:
      ParseDeclaration(sym::kGlobal);
      return;
    case tok::kConst:
      ParseConstant();
      return;
    case tok::kEmbeddedBlock:
      ParseEmbeddedBlock();
      return;
    default:
      SkipAfter(62003);
      return;
  }
}

void Grammar::ParseProcedure() {
  Advance();
  if (code() == tok::kEndOfText) {
    errors_.ReportError(62014);
    return;
  }
  const ReadPosition name_at = scanner_.last_read();
  Symbol* procedure = tok_.symbol;
  if (!tok_.identifier) {
    errors_.ReportError(62014);
    SkipProcedure();
    return;
  }
  if (procedure != nullptr &&
      (procedure->IsKeyword() || procedure->type != tok::kProcedure || (procedure->flags & sym::kDefined) != 0)) {
    errors_.ReportError(62015);
    SkipProcedure();
    return;
  }
  const bool declared = procedure != nullptr;
  if (!declared) procedure = Enter(tok_.text, tok::kProcedure, sym::kTagTyped);

  symbols_.PushScope();
  Advance();
  const int32_t parameters = code() == tok::kOpenParen ? ParseParameters() : 0;
  if (procedure != nullptr) {
    if (!declared) {
      procedure->parameter_count = parameters;
    } else if (procedure->parameter_count != parameters) {
      errors_.ReportErrorAt(62034, name_at);
    }
  }
  if (code() == tok::kEndOfStatement) Advance();
  if (Key() == tok::kBegin) {
    Advance();
  } else {
    SkipFrom(62016);
  }
  if (code() == tok::kEndOfStatement) Advance();
  while (Key() == tok::kDeclare) ParseDeclaration(sym::kLocal);
  ParseBlock();
  if (Key() == tok::kEnd) {
    Advance();
  } else {
    errors_.ReportError(62017);
  }
  symbols_.PopScope();
  if (procedure != nullptr) procedure->flags |= sym::kDefined;
}

int32_t Grammar::ParseParameters() {
  int32_t count = 0;
  Advance();
  if (code() == tok::kCloseParen) {
    Advance();
    return 0;
  }
  for (;;) {
    if (code() == tok::kEndOfStatement || code() == tok::kEndOfText) {
      errors_.ReportError(62006);
      return count;
    }
    const int32_t type = Key();
    const bool typed = tok::IsVariableType(type);
    if (!typed) errors_.Fatal("WRONGTYPE");
    Advance();
    if (tok_.identifier) {
      if (tok_.symbol != nullptr) {
        errors_.Fatal("PROCMULTDEF");
      } else if (typed) {
        Enter(tok_.text, type, sym::kParameter);
      }
      ++count;
      Advance();
    }
    if (code() == tok::kComma) {
      Advance();
      continue;
    }
    if (code() == tok::kCloseParen) {
      Advance();
    } else {
      errors_.ReportError(62006);
    }
    return count;
  }
}

// The rest of a procedure that cannot be defined: up to the next BEGIN and its matching END.
void Grammar::SkipProcedure() {
  Advance();
  while (code() != tok::kEndOfText && Key() != tok::kBegin) Advance();
  int depth = 0;
  while (code() != tok::kEndOfText) {
    if (Key() == tok::kBegin) {
      ++depth;
    } else if (Key() == tok::kEnd && --depth == 0) {
      Advance();
      return;
    }
    Advance();
  }
}

void Grammar::ParseEmbeddedBlock() {
  if (!scanner_.SkipEmbeddedBlock()) errors_.ReportError(62041);
  Advance();
}

}  // namespace rxi
