#include "sessions/filter_terms.h"

#include "com/basic.h"

namespace cdbserver {

std::optional<std::string> FieldEqualsTerm(const std::string &field, const std::string &value) {
  const bool has_double = value.find('"') != std::string::npos;
  if (has_double && value.find('\'') != std::string::npos) return std::nullopt;
  const char quote = has_double ? '\'' : '"';
  return field + "=" + quote + value + quote;
}

std::string NarrowFilter(const std::string &kept, const std::string &term) {
  if (com::Trim(kept).empty()) return term;
  return "(" + kept + ") .AND. (" + term + ")";
}

}  // namespace cdbserver
