/*
 * Cuts the source into tokens in layers: NextChar walks the lines and supplies a line end after
 * each, ScanToken picks a scan routine by the token's first character, and NextToken folds runs of
 * statement ends into one. A routine that has read one character too far leaves it in pending_,
 * where the next ScanToken takes it up before reading on. Each character read moves last_read_, so
 * an error is marked at the latest character read, look-ahead included.
 */
#include "scanner.h"

#include <array>
#include <cstring>

#include "error_reporting.h"
#include "rxi_validator.h"
#include "symbol_table.h"
#include "tokens.h"

namespace rxi {

namespace {

// Every other character, '$', ':' and '.' included, may stand in an identifier, so that a tag
// reference such as node:name.member reads as one; NUL and bytes above 0x7F are identifier
// characters too, so a stray byte shows as an error on its line.
constexpr std::array<bool, 256> MakeDelimiters() {
  std::array<bool, 256> table{};
  for (const char* p = " \t\r\n{}();,+-*/!=<>&|~^#?[]"; *p != '\0'; ++p) table[static_cast<unsigned char>(*p)] = true;
  return table;
}
constexpr std::array<bool, 256> kDelimiters = MakeDelimiters();

// The end of the text (-1) counts as a delimiter, which is what stops the scan loops there; other
// values must be bytes, 0 to 255, to index the table.
bool IsDelimiter(int c) { return c < 0 || kDelimiters[static_cast<size_t>(c)]; }
// Vertical tab and form feed are skipped between tokens but are no delimiters, so inside a word
// they belong to the word.
bool IsWhite(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsOctalDigit(int c) { return c >= '0' && c <= '7'; }

int32_t SingleCharacterCode(int c) {
  switch (c) {
    case '~': return tok::kTilde;
    case '+': return tok::kPlus;
    case '-': return tok::kMinus;
    case '/': return tok::kSlash;
    case '*': return tok::kStar;
    case '{': return tok::kBegin;
    case '}': return tok::kEnd;
    case '|': return tok::kBar;
    case '&': return tok::kAmpersand;
    case ',': return tok::kComma;
    case ')': return tok::kCloseParen;
    case '(': return tok::kOpenParen;
    case '[': return tok::kOpenBracket;
    case ']': return tok::kCloseBracket;
    case '?': return tok::kChangeOperand;
    case '^': return tok::kPower;
    case ';': return tok::kEndOfStatement;
    default: return tok::kNone;
  }
}

}  // namespace

Scanner::Scanner(const SourceLines& lines, SymbolTable& symbols, ErrorReporter& errors, ReadPosition& last_read)
    : lines_(lines), symbols_(symbols), errors_(errors), last_read_(last_read) {}

int Scanner::NextChar() {
  // At the end last_read_ stays on the last character, so errors found there are still marked on
  // an existing line.
  if (line_ >= lines_.count()) return -1;
  const std::string_view text = lines_.line(line_);
  last_read_ = {line_, column_};
  if (column_ < text.size()) return static_cast<unsigned char>(text[column_++]);
  ++line_;
  column_ = 0;
  return '\n';
}

// Goes back one character only, and only after a real one: a -1 does not move last_read_, so a
// rewind then would repeat the character before it.
void Scanner::RewindToLastChar() {
  line_ = last_read_.line;
  column_ = last_read_.column;
}

int Scanner::ReadChar() {
  // kNoPending differs from -1 because the end of the text can itself be the character held back.
  if (pending_ == kNoPending) return NextChar();
  const int c = pending_;
  pending_ = kNoPending;
  return c;
}

void Scanner::Append(std::string& text, int c) const {
  // Characters past the limit are dropped but still consumed, so a long name remains one token,
  // and names that agree in their first 127 characters are the same name.
  if (text.size() < kMaxTokenText) text.push_back(static_cast<char>(c));
}

void Scanner::PushBackToken(const Token& token) { pushed_ = token; }

int32_t Scanner::NextToken(Token& token) {
  if (pushed_) {
    token = std::move(*pushed_);
    pushed_.reset();
    return last_code_ = token.code;
  }
  // Blank lines and comment lines each yield a statement end; the loop drops those that follow
  // another, so "x", an empty line and "# c" give x and one statement end.
  int32_t code = ScanToken(token);
  while (code == tok::kEndOfStatement && last_code_ == tok::kEndOfStatement) code = ScanToken(token);
  return last_code_ = code;
}

int32_t Scanner::ScanToken(Token& token) {
  if (pushed_) {
    token = std::move(*pushed_);
    pushed_.reset();
    return token.code;
  }
  token.text.clear();
  token.symbol = nullptr;
  token.identifier = false;
  // Takes the held-back character first; from here on pending_ is empty, so the routines may call
  // NextChar directly without losing the order.
  int c = ReadChar();
  for (;;) {
    while (IsWhite(c)) c = NextChar();
    // Continuations are recognized between tokens only: a backslash is no delimiter, so one
    // written directly after a name becomes part of that name.
    if (c != '\\') break;
    const int next = NextChar();
    if (next != '\n') {
      token.text = "\\";
      if (next >= 0) token.text.push_back(static_cast<char>(next));
      return token.code = tok::kNone;
    }
    c = NextChar();  // a line continuation: as if the backslash and the line end were not there
  }
  switch (c) {
    case -1:
      return token.code = tok::kEndOfText;
    case '\n':
      token.text = "\n";
      return token.code = tok::kEndOfStatement;
    case '"':
      return token.code = ScanString(token);
    case '#':
    case '\'':
      // The comment swallows its line end and therefore returns the statement end itself; a
      // backslash inside it does not continue the line.
      do c = NextChar();
      while (c != '\n' && c != -1);
      if (c == -1) return token.code = tok::kEndOfText;
      token.text = "\n";
      return token.code = tok::kEndOfStatement;
    case '!': {
      static constexpr int32_t codes[] = {tok::kNotEqual};
      return token.code = Combined(token, '!', "=", codes, tok::kBang);
    }
    case '<': {
      static constexpr int32_t codes[] = {tok::kLessEqual, tok::kNotEqual};
      return token.code = Combined(token, '<', "=>", codes, tok::kLess);
    }
    case '=': {
      static constexpr int32_t codes[] = {tok::kLessEqual, tok::kGreaterEqual, tok::kDoubleEqual};
      return token.code = Combined(token, '=', "<>=", codes, tok::kEqual);
    }
    case '>': {
      static constexpr int32_t codes[] = {tok::kGreaterEqual};
      return token.code = Combined(token, '>', "=", codes, tok::kGreater);
    }
    case '.':
      return token.code = ScanMember(token, c);
    default:
      break;
  }
  if (IsDigit(c)) return token.code = ScanNumber(token, c);
  if (const int32_t code = SingleCharacterCode(c); code != tok::kNone) {
    token.text.assign(1, static_cast<char>(c));
    return token.code = code;
  }
  // Each delimiter has been handled by now. One added to kDelimiters without a case above would
  // make ScanIdentifier take nothing and hold back the same character again and again.
  return token.code = ScanIdentifier(token, c);
}

// codes runs parallel to seconds: for "=" followed by ">", the match at index 1 of "<>=" gives
// kGreaterEqual.
int32_t Scanner::Combined(Token& token, char first, const char* seconds, const int32_t* codes, int32_t alone) {
  token.text.assign(1, first);
  const int next = NextChar();
  // NUL must be kept out as well as -1, since strchr finds the terminator for it and the index
  // would fall behind the last code.
  if (next > 0) {
    if (const char* at = std::strchr(seconds, next); at != nullptr) {
      token.text.push_back(static_cast<char>(next));
      return codes[at - seconds];
    }
  }
  pending_ = next;
  return alone;
}

// Reached when '.' begins a token, as in TANK[1].LEVEL, where '[' ended the name; the text keeps
// its dot, ".LEVEL".
int32_t Scanner::ScanMember(Token& token, int c) {
  const int next = NextChar();
  // A '.' before a digit starts a number; before a delimiter it is taken as a number too.
  if (IsDigit(next) || IsDelimiter(next)) {
    token.text = ".";
    if (!IsDigit(next)) {
      pending_ = next;
      return tok::kNumber;
    }
    return ScanNumber(token, next);
  }
  token.text.assign(1, static_cast<char>(c));
  int d = next;
  while (!IsDelimiter(d)) {
    Append(token.text, d);
    d = NextChar();
  }
  pending_ = d;
  return tok::kMember;
}

// Only finds where the number ends and does not check it: 0x1G and 1.5x each stay one token,
// because a base letter takes everything up to the next delimiter.
int32_t Scanner::ScanNumber(Token& token, int c) {
  int d = c;
  while (IsDigit(d) || d == '.') {
    Append(token.text, d);
    d = NextChar();
  }
  switch (d) {
    case 'B': case 'b': case 'D': case 'd': case 'N': case 'n':
    case 'O': case 'o': case 'X': case 'x':
      while (!IsDelimiter(d)) {
        Append(token.text, d);
        d = NextChar();
      }
      break;
    case 'E': case 'e':
      // The exponent letter is stored in lower case, and its sign is taken here because it would
      // otherwise be an operator: 1E-2 becomes "1e-2".
      Append(token.text, 'e');
      d = NextChar();
      if (d == '+' || d == '-') {
        Append(token.text, d);
        d = NextChar();
      }
      while (IsDigit(d)) {
        Append(token.text, d);
        d = NextChar();
      }
      break;
    case 'L': case 'l':
      Append(token.text, d);
      d = NextChar();
      break;
    default:
      break;
  }
  pending_ = d;
  return tok::kNumber;
}

int32_t Scanner::ScanIdentifier(Token& token, int c) {
  int d = c;
  while (!IsDelimiter(d)) {
    Append(token.text, d);
    d = NextChar();
  }
  pending_ = d;
  token.identifier = true;
  // The lookup may rewrite token.text to the name of the symbol it found.
  token.symbol = symbols_.LookupSymbol(token.text);
  return token.symbol != nullptr ? token.symbol->type : tok::kNone;
}

int32_t Scanner::ScanString(Token& token) {
  int reread = kNoPending;  // the character that ended an octal escape, read again
  auto next = [&] {
    if (reread == kNoPending) return NextChar();
    const int c = reread;
    reread = kNoPending;
    return c;
  };
  for (;;) {
    const int c = next();
    if (c == -1 || c == '"') break;
    if (c == '\n') {
      // The line end stays for the next token, so the line's statement still ends here.
      RewindToLastChar();
      // The unfinished string is still returned as a string token, with empty text.
      token.text.clear();
      errors_.ReportError(62020);
      break;
    }
    if (c != '\\') {
      Append(token.text, c);
      continue;
    }
    const int escaped = next();
    if (escaped == -1) break;
    if (escaped == '\n') continue;  // an escaped line end gives nothing
    if (IsDigit(escaped)) {
      unsigned value = static_cast<unsigned>(escaped - '0');
      int digits = 1;
      int d = next();
      // At most four digits count, the first included: \101 gives 1, 8, 65, the letter A. A fourth
      // digit can pass 255, and only the low byte is kept.
      while (digits < 4 && IsOctalDigit(d)) {
        value = value * 8 + static_cast<unsigned>(d - '0');
        ++digits;
        d = next();
      }
      Append(token.text, static_cast<int>(value & 0xFFu));
      reread = d;
      continue;
    }
    switch (escaped) {
      case 'b': Append(token.text, '\b'); break;
      case 'n': Append(token.text, '\n'); break;
      case 't': Append(token.text, '\t'); break;
      default: Append(token.text, escaped); break;
    }
  }
  return tok::kString;
}

bool Scanner::SkipEmbeddedBlock() {
  pending_ = kNoPending;
  // Starts after the line of the last character read, not at line_, which has already moved on
  // when the look-ahead was the line end.
  for (size_t line = last_read_.line + 1; line < lines_.count(); ++line) {
    const std::string_view text = lines_.line(line);
    size_t at = 0;
    while (at < text.size() && IsWhite(static_cast<unsigned char>(text[at]))) ++at;
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("cend") || rest.starts_with("CEND")) {
      line_ = line;
      // The next character is then this line's end, which closes the statement.
      column_ = text.size();
      return true;
    }
  }
  line_ = lines_.count();
  column_ = 0;
  // Puts the error mark for a missing end at the end of the last line.
  if (lines_.count() > 0) last_read_ = {lines_.count() - 1, lines_.line(lines_.count() - 1).size()};
  return false;
}

}  // namespace rxi
