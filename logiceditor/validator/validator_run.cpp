/*
 * Ties the parts of one validation together: the error reporter, symbol table and scanner share
 * the lines and the last read position.
 */
#include "validator_run.h"

#include <new>

namespace rxi {

ValidatorRun::ValidatorRun(ValidationResult& result, const std::vector<std::string>* variables)
    : result_(result),
      errors_(result, last_read_),
      symbols_(errors_, variables),
      scanner_(lines_, symbols_, errors_, last_read_) {}

bool ValidatorRun::ReadLines(std::string_view source) {
  if (!ReadSourceLines(source, lines_)) return false;
  try {
    result_.lines.assign(lines_.count(), ValidationLine{});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void ValidatorRun::CheckFileName(std::string_view path) {
  if (path.empty()) return;
  std::string_view name = path;
  // The path is cut before the extension, so a dot in a folder name does no harm:
  // C:\a.b\main.v2.rxi gives main.v2.
  if (const size_t slash = name.find_last_of("\\/"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  if (symbols_.FindSymbolNoCase(name) == nullptr) errors_.ReportError(62035);
}

void ValidatorRun::MarkLineKinds() {
  if (result_.lines.empty()) return;
  // The order matters for a single entry, where the last kind must overwrite the first.
  result_.lines.front().kind = kFirstLine;
  result_.lines.back().kind = kLastLine;
}

}  // namespace rxi
