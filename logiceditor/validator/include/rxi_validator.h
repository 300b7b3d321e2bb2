// The validator of the logic language: it checks a procedure file's text line by line against the
// language's grammar, its declarations and the tags of the variable list, and answers one entry
// per source line with at most one error. It generates no code. A run keeps all its state in one
// run object, so runs may take place on any thread, each starting clean.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rxi {

// Status codes of the request and of a run (automation result codes).
constexpr int32_t S_OK = 0;
constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr int32_t E_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);

// Error numbers of a line besides those of the error table.
constexpr int32_t kNoError = 0;
constexpr int32_t kFatalError = -1;  // an internal condition; the line carries no message

// Kind of a line entry: the view's walk ends at the entry of kind kLastLine.
constexpr int32_t kOrdinaryLine = 0;
constexpr int32_t kFirstLine = 2;
constexpr int32_t kLastLine = 3;  // also the kind of the only entry of a one-line text

// The error numbers and their messages: the first and the last number of the table.
constexpr int32_t kFirstErrorNumber = 62000;
constexpr int32_t kLastErrorNumber = 62042;
// The message shown once for a result whose messages could not all be kept.
constexpr int32_t kLowMemoryError = 62042;

// The message of an error number of the table, byte for byte; null for any other number.
const char* RxiErrorText(int32_t number);

// One source line's entry, in line order.
struct ValidationLine {
  int32_t error_number = kNoError;  // 0, kFatalError or a number of the error table
  int32_t error_column = 0;         // 0-based index in the line of the character read last
  std::string message;              // the error's message; empty when absent
  int32_t kind = kOrdinaryLine;
};

// What a run hands back; the caller owns it. The view keeps its head and current entry as indexes.
struct ValidationResult {
  std::vector<ValidationLine> lines;
  // A message could not be copied: some lines keep their number without it (the view shows
  // kLowMemoryError once for such a result).
  bool messages_lost = false;
};

// Runs the validator over source (8-bit text of its own length: every byte is a character, lines
// end at LF, CR is dropped, a tab counts as one blank, characters past the 256th of a line are
// skipped). The variable list names the tags (shared names, then user names); keywords and tokens
// are the two columns of the key file, equal in length (null or empty: no keywords). A non-empty
// file path asks for a procedure named like the file. Answers S_OK with result filled, or E_FAIL
// when the run did not take place (lists of unequal length, no memory for the line list).
int32_t ValidateLogicSource(ValidationResult& result, std::string_view source,
                            const std::vector<std::string>* variables,
                            const std::vector<std::string>* keywords,
                            const std::vector<std::string>* tokens, std::string_view file_path);

// One validation as the editor's view asks for it. The source and the lists are not owned: they
// must outlive Validate.
class CRxiValidationRequest {
 public:
  int32_t SetSource(std::string_view text);
  int32_t SetTagList(const std::vector<std::string>* names);
  // E_OUTOFMEMORY when the path cannot be copied.
  int32_t SetFilePath(std::string_view path);
  // E_FAIL when the two lists differ in length.
  int32_t SetKeyWordVectors(const std::vector<std::string>* keywords, const std::vector<std::string>* tokens);
  // E_FAIL when the source, the keyword list or the token list was not given; else the run's status.
  int32_t Validate(ValidationResult& result) const;

 private:
  std::optional<std::string_view> source_;
  const std::vector<std::string>* tags_ = nullptr;
  const std::vector<std::string>* keywords_ = nullptr;
  const std::vector<std::string>* tokens_ = nullptr;
  std::string file_path_;
};

}  // namespace rxi
