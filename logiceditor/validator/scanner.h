// The lexer: reads the source lines one character at a time and cuts them into tokens, each an
// integer code with the characters it was made of. Identifiers take the type of the symbol they
// name, or 0. One character of look-ahead and one token of push-back; no back-tracking.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "line_reader.h"

namespace rxi {

class ErrorReporter;
class SymbolTable;
struct Symbol;

// Texts of identifiers, numbers, members and strings keep at most this many characters.
constexpr size_t kMaxTokenText = 127;

struct Token {
  int32_t code = -1;
  std::string text;
  Symbol* symbol = nullptr;  // what an identifier names, when anything
  bool identifier = false;   // read as an identifier (keywords included)
};

class Scanner {
 public:
  // last_read is where every error is marked: the scanner keeps it current.
  Scanner(const SourceLines& lines, SymbolTable& symbols, ErrorReporter& errors, ReadPosition& last_read);

  // The next character (a byte value), '\n' at the end of each line, -1 after the last line.
  int NextChar();
  // The character read last is read again.
  void RewindToLastChar();

  int32_t ScanToken(Token& token);
  // As ScanToken, but an end of statement never follows another one.
  int32_t NextToken(Token& token);
  void PushBackToken(const Token& token);
  // Where the character read last stands: every error is marked there.
  const ReadPosition& last_read() const { return last_read_; }

  // Skips the rest of the line read last and the lines after it up to one whose first characters
  // after white space are "cend" or "CEND"; reading goes on at that line's end. False (and reading
  // at the end of the text) when the text ends first.
  bool SkipEmbeddedBlock();

 private:
  int ReadChar();
  void Append(std::string& text, int c) const;
  int32_t ScanString(Token& token);
  int32_t ScanNumber(Token& token, int c);
  int32_t ScanIdentifier(Token& token, int c);
  int32_t ScanMember(Token& token, int c);
  int32_t Combined(Token& token, char first, const char* seconds, const int32_t* codes, int32_t alone);

  static constexpr int kNoPending = -2;

  const SourceLines& lines_;
  SymbolTable& symbols_;
  ErrorReporter& errors_;
  ReadPosition& last_read_;
  size_t line_ = 0;
  size_t column_ = 0;
  int pending_ = kNoPending;
  std::optional<Token> pushed_;
  int32_t last_code_ = -2;  // no token returned yet
};

}  // namespace rxi
