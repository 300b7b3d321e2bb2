/*
 * Wraps a text in whichever quote it does not contain, and answers nothing when it holds both
 * kinds.
 */
#include "dbase/text_constant.h"

namespace dbase {

std::optional<std::string> text_constant(const std::string &value) {
  const bool has_double = value.find('"') != std::string::npos;
  if (has_double && value.find('\'') != std::string::npos) return std::nullopt;
  const char quote = has_double ? '\'' : '"';
  return quote + value + quote;
}

}  // namespace dbase
