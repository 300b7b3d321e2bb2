// One run of the validator: everything a run needs lives here, so every run starts clean.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "error_reporting.h"
#include "line_reader.h"
#include "rxi_validator.h"
#include "scanner.h"
#include "symbol_table.h"

namespace rxi {

class ValidatorRun {
 public:
  ValidatorRun(ValidationResult& result, const std::vector<std::string>* variables);

  // Cuts the source into lines and gives each its entry in the result; false without memory.
  bool ReadLines(std::string_view source);
  // The file-name check: a symbol named like the file (path cut after its last '\' or '/' and
  // at its last '.'), else 62035 on the last line read.
  void CheckFileName(std::string_view path);
  // The first entry is of kind 2 and the last of kind 3 (a single entry: 3).
  void MarkLineKinds();

  Scanner& scanner() { return scanner_; }
  SymbolTable& symbols() { return symbols_; }
  ErrorReporter& errors() { return errors_; }
  const ReadPosition& last_read() const { return last_read_; }

 private:
  ValidationResult& result_;
  SourceLines lines_;
  ReadPosition last_read_;
  ErrorReporter errors_;
  SymbolTable symbols_;
  Scanner scanner_;
};

}  // namespace rxi
