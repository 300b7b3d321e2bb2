// Runs of the validator over small texts with the sample keywords, and what the tests read back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "rxi_validator.h"
#include "sample_keywords.h"

struct LineError {
  size_t line;  // 1-based, as an editor shows it
  int32_t number;
  bool operator==(const LineError&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LineError& error) {
  return out << "line " << error.line << ": " << error.number;
}

inline rxi::ValidationResult Validate(const std::string& source, const std::vector<std::string>& variables = {},
                                      const std::string& path = "") {
  rxi::ValidationResult result;
  const KeyLists& keys = SampleKeyLists();
  rxi::ValidateLogicSource(result, source, &variables, &keys.keywords, &keys.tokens, path);
  return result;
}

inline std::vector<LineError> ErrorsOf(const rxi::ValidationResult& result) {
  std::vector<LineError> errors;
  for (size_t i = 0; i < result.lines.size(); ++i) {
    if (result.lines[i].error_number != 0) errors.push_back({i + 1, result.lines[i].error_number});
  }
  return errors;
}

inline std::vector<LineError> ErrorsIn(const std::string& source, const std::vector<std::string>& variables = {},
                                       const std::string& path = "") {
  return ErrorsOf(Validate(source, variables, path));
}

// A procedure around the given body lines.
inline std::string InProcedure(const std::string& body) { return "PROC P\nBEGIN\n" + body + "END\n"; }
