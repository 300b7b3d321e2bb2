// Expressions, lowest precedence first, with their operands: functions, calls, variables,
// arrays with subscripts and member references, change operands and parentheses.
#include <array>
#include <initializer_list>

#include "error_reporting.h"
#include "grammar.h"
#include "grammar_nesting.h"
#include "tag_reference.h"
#include "tokens.h"

namespace rxi {

namespace {

constexpr int kOperandLevel = 7;

bool IsOperatorOf(int level, int32_t key) {
  static const std::array<std::initializer_list<int32_t>, kOperandLevel> kLevels = {{
      {tok::kOr},
      {tok::kAnd},
      {tok::kGreater, tok::kGreaterEqual, tok::kLess, tok::kLessEqual, tok::kEqual, tok::kNotEqual},
      {tok::kPlus, tok::kMinus},
      {tok::kSlash, tok::kStar, tok::kMod},
      {tok::kPower},
      {tok::kTilde, tok::kBar, tok::kAmpersand},
  }};
  for (int32_t op : kLevels[static_cast<size_t>(level)]) {
    if (op == key) return true;
  }
  return false;
}

// How many arguments a function keyword takes; -1 for a token that is no function.
int FunctionArity(int32_t key) {
  switch (key) {
    case 300: case 331: case 339:
      return 0;
    case 284: case 299: case 301: case 302: case 303: case 304: case 305: case 306: case 307:
    case 330: case 333: case 335: case 336: case 337: case 338: case 341: case 342:
    case 346: case 347: case 348:
      return 1;
    case 332: case 340:
      return 2;
    case 334:
      return 3;
    default:
      return -1;
  }
}

bool NamesVariableType(int32_t type) {
  return tok::IsVariableType(type) || tok::IsTagType(type) || tok::IsArrayType(type);
}

}  // namespace

void Grammar::ParseExpression() {
  const Nesting nesting(*this);
  if (nesting.ok()) ParseLevel(0);
}

void Grammar::ParseLevel(int level) {
  if (level == kOperandLevel) {
    ParseOperand();
    return;
  }
  ParseLevel(level + 1);
  while (IsOperatorOf(level, Key())) {
    Advance();
    ParseLevel(level + 1);
  }
}

// A token that cannot stand as an operand is dropped when it is a word, a number or a string;
// operators and closing tokens stay for the constructs around it.
void Grammar::SkipBadOperand() {
  if (tok_.identifier || code() == tok::kNumber || code() == tok::kString || code() == tok::kMember) Advance();
}

void Grammar::ParseOperand() {
  if (const Symbol* symbol = tok_.symbol; symbol != nullptr && !symbol->IsKeyword()) {
    const std::string name = tok_.text;
    if ((symbol->flags & sym::kConstant) != 0) {
      Advance();
    } else if (symbol->type == tok::kFunction) {
      ParseCall(*symbol);
    } else if (symbol->type == tok::kProcedure) {
      errors_.ReportError(62038);
      Advance();
      if (code() == tok::kOpenParen) ParseFreeArguments();
    } else if (tok::IsArrayType(symbol->type)) {
      Advance();
      ParseSubscripts(*symbol, name);
    } else if (NamesVariableType(symbol->type)) {
      Advance();
    } else {
      errors_.ReportError(62033);
      Advance();
    }
    return;
  }
  const int32_t key = Key();
  switch (key) {
    case tok::kNot:
    case tok::kMinus:
    case tok::kBang:
      ParsePrefixed();
      return;
    case tok::kString:
    case tok::kNumber:
      Advance();
      return;
    case tok::kChangeOperand:
      ParseChangeOperand();
      return;
    case tok::kOpenParen:
      Advance();
      ParseExpression();
      ExpectCloseParen();
      return;
    case tok::kProcedure:
      errors_.ReportError(62038);
      Advance();
      return;
    case tok::kFunction:
      errors_.ReportError(62018);
      Advance();
      return;
    default:
      break;
  }
  if (const int arity = FunctionArity(key); arity >= 0) {
    ParseFunction(arity);
  } else if (tok_.identifier && (tok_.symbol == nullptr || NamesVariableType(key))) {
    errors_.ReportError(62008);  // a name used as a variable that is none
    Advance();
  } else {
    errors_.ReportError(62033);
    SkipBadOperand();
  }
}

void Grammar::ParsePrefixed() {
  const Nesting nesting(*this);
  if (!nesting.ok()) return;
  Advance();
  ParseOperand();
}

void Grammar::ParseChangeOperand() {
  Advance();
  if (code() == tok::kOpenParen) {
    errors_.ReportError(62030);
    Advance();
    ParseExpression();
    if (code() == tok::kCloseParen) Advance();
    return;
  }
  const Symbol* symbol = tok_.symbol;
  const bool tag_like = symbol != nullptr && symbol->IsVariable() &&
                        (symbol->type == tok::kNone || tok::IsTagType(symbol->type) || tok::IsArrayTagType(symbol->type));
  if (!tag_like) {
    errors_.ReportError(62029);
    SkipBadOperand();
    return;
  }
  const std::string name = tok_.text;
  Advance();
  if (tok::IsArrayTagType(symbol->type)) ParseSubscripts(*symbol, name);
}

void Grammar::ParseFunction(int arity) {
  Advance();
  if (arity == 0) {
    if (code() != tok::kOpenParen) return;
    Advance();
    ExpectCloseParen();
    return;
  }
  if (code() != tok::kOpenParen) {
    errors_.ReportError(62024);
    return;
  }
  ParseArguments(arity);
}

void Grammar::ParseCall(const Symbol& procedure) {
  Advance();
  if (procedure.parameter_count > 0) {
    if (code() != tok::kOpenParen) {
      errors_.ReportError(62024);
      return;
    }
    ParseArguments(procedure.parameter_count);
    return;
  }
  if (code() != tok::kOpenParen) return;
  Advance();
  if (code() == tok::kCloseParen) {
    Advance();
  } else {
    errors_.ReportError(62034);
  }
}

// "(" and exactly count expressions separated by "," and ")"; the current token is the "(".
void Grammar::ParseArguments(int32_t count) {
  Advance();
  for (int32_t i = 0; i < count; ++i) {
    ParseExpression();
    if (i + 1 == count) break;
    if (code() != tok::kComma) {
      errors_.ReportError(62025);
      if (code() == tok::kCloseParen) Advance();
      return;
    }
    Advance();
  }
  if (code() == tok::kComma) {
    errors_.ReportError(62034);
    Advance();
    ParseExpressionList();
  }
  ExpectCloseParen();
}

// The arguments of a call whose procedure is unknown: any number of them.
void Grammar::ParseFreeArguments() {
  Advance();
  if (code() != tok::kCloseParen) ParseExpressionList();
  ExpectCloseParen();
}

void Grammar::ParseExpressionList() {
  ParseExpression();
  while (code() == tok::kComma) {
    Advance();
    ParseExpression();
  }
}

void Grammar::ExpectCloseParen() {
  if (code() == tok::kCloseParen) {
    Advance();
  } else {
    errors_.ReportError(62006);
  }
}

// One "[" expression "]" per dimension of the array; the current token follows its name. False
// when they do not fit (the rest of the statement skipped).
bool Grammar::ParseSubscripts(const Symbol& array, const std::string& name) {
  for (int32_t i = 0; i < array.dimensions; ++i) {
    if (code() != tok::kOpenBracket) {
      SkipFrom(62031);
      return false;
    }
    Advance();
    ParseExpression();
    if (code() != tok::kCloseBracket) {
      SkipFrom(62031);
      return false;
    }
    Advance();
  }
  if (code() == tok::kMember) ParseMemberReference(array, name);
  return true;
}

// array[...].member names the tag that the common tag references give for the array's name
// (without the "[0]" markers of a prefix match) with the member as extension, without subscripts.
void Grammar::ParseMemberReference(const Symbol& array, const std::string& name) {
  TAGREF reference;
  tagref_clear(&reference);
  const std::string base = name.substr(0, name.find('['));
  const std::string member = tok_.text.substr(1);
  char text[2 * TAGREF_TEXT_MAX];
  int32_t length = -1;
  if (tagref_parse(&reference, base.c_str()) == TAGREF_OK && tagref_set_ext(&reference, member.c_str()) == TAGREF_OK) {
    length = tagref_format(&reference, TAGREF_PARTS_NO_SUBSCRIPTS, text, sizeof text - 1);
  }
  if (length < 0 || static_cast<size_t>(length) >= sizeof text - 1) {
    errors_.ReportError(62008);
    Advance();
    return;
  }
  std::string reference_name(text);
  const Symbol* tag = symbols_.LookupSymbol(reference_name);
  if (tag == nullptr) {
    errors_.ReportError(62008);
  } else if (tag->dimensions != array.dimensions) {
    errors_.ReportError(62031);
  }
  Advance();
}

}  // namespace rxi
