// Marks source lines with errors: at most one per line, the later replacing the earlier, always
// on the line of the character read last.
#pragma once

#include <cstdint>
#include <vector>

#include "line_reader.h"
#include "rxi_validator.h"

namespace rxi {

class Scanner;

class ErrorReporter {
 public:
  ErrorReporter(ValidationResult& result, const ReadPosition& last_read);

  void ReportError(int32_t number);
  void ReportErrorAt(int32_t number, ReadPosition at);
  // Marks the line fatal (-1); the name is for the reader of the code only.
  void Fatal(const char* name);
  // Marks the line fatal for nesting past the bound; nothing replaces that mark afterwards, so
  // the constructs that unwind from it do not hide it under their own errors.
  void FatalNesting();

 private:
  ValidationLine* LineAt(ReadPosition at);

  ValidationResult& result_;
  const ReadPosition& last_read_;
  size_t nesting_line_ = SIZE_MAX;
};

// Reads tokens up to END, an end of statement or the end of the text and gives that token back;
// a BEGIN on the way makes it read on to the next END.
void SkipStatement(Scanner& scanner);

// ReportError, then SkipStatement.
void ReportErrorAndSkip(ErrorReporter& errors, Scanner& scanner, int32_t number);

}  // namespace rxi
