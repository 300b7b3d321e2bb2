/*
 * Writes errors into the result's lines and moves the scanner past a faulty statement. The
 * position is held by reference, so ReportError marks wherever reading has got to; it therefore
 * has to come before SkipStatement, which reads on.
 */
#include "error_reporting.h"

#include <new>

#include "scanner.h"
#include "tokens.h"

namespace rxi {

ErrorReporter::ErrorReporter(ValidationResult& result, const ReadPosition& last_read)
    : result_(result), last_read_(last_read) {}

ValidationLine* ErrorReporter::LineAt(ReadPosition at) {
  // Both cases drop the report silently. The nesting line starts as SIZE_MAX, which matches no
  // line.
  if (at.line >= result_.lines.size() || at.line == nesting_line_) return nullptr;
  return &result_.lines[at.line];
}

void ErrorReporter::ReportError(int32_t number) { ReportErrorAt(number, last_read_); }

void ErrorReporter::ReportErrorAt(int32_t number, ReadPosition at) {
  ValidationLine* line = LineAt(at);
  if (line == nullptr) return;
  line->error_number = number;
  line->error_column = static_cast<int32_t>(at.column);
  line->message.clear();
  const char* text = RxiErrorText(number);
  if (text == nullptr) return;
  try {
    line->message = text;
  } catch (const std::bad_alloc&) {
    result_.messages_lost = true;  // the line keeps its number; the view tells of the shortage
  }
}

void ErrorReporter::Fatal(const char* /*name*/) {
  ValidationLine* line = LineAt(last_read_);
  if (line == nullptr) return;
  line->error_number = kFatalError;
  line->error_column = static_cast<int32_t>(last_read_.column);
  line->message.clear();
}

void ErrorReporter::FatalNesting() {
  Fatal("NESTING");
  // Set after Fatal, because LineAt would otherwise refuse the mark itself.
  nesting_line_ = last_read_.line;
}

void SkipStatement(Scanner& scanner) {
  Token token;
  for (;;) {
    int32_t code = scanner.NextToken(token);
    if (code == tok::kBegin) {
      while (code != tok::kEnd && code != tok::kEndOfText) code = scanner.NextToken(token);
    }
    // In "BEGIN a; b; END" the inner ends of statement are passed over and END stops the loop; it
    // is then given back for the caller to read.
    if (code == tok::kEnd || code == tok::kEndOfStatement || code == tok::kEndOfText) break;
  }
  scanner.PushBackToken(token);
}

void ReportErrorAndSkip(ErrorReporter& errors, Scanner& scanner, int32_t number) {
  errors.ReportError(number);
  SkipStatement(scanner);
}

}  // namespace rxi
