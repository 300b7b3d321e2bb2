#include "sessions/filter_terms.h"

#include "com/basic.h"

namespace cdbserver {

namespace {

// value as a text constant of the language; none when it holds both quotes.
std::optional<std::string> Quoted(const std::string &value) {
  const bool has_double = value.find('"') != std::string::npos;
  if (has_double && value.find('\'') != std::string::npos) return std::nullopt;
  const char quote = has_double ? '\'' : '"';
  return quote + value + quote;
}

}  // namespace

std::optional<std::string> FieldEqualsTerm(const std::string &field, const std::string &value) {
  const std::optional<std::string> constant = Quoted(value);
  if (!constant) return std::nullopt;
  return field + "=" + *constant;
}

std::optional<std::string> FieldExactlyTerm(const std::string &field, const std::string &value) {
  const std::optional<std::string> constant = Quoted(value), bound = Quoted(value + "!");
  if (!constant) return std::nullopt;
  // "!" follows the blank, the smallest character a stored value continues with.
  return "(" + field + "=" + *constant + " .AND. " + field + "<" + *bound + ")";
}

std::string NarrowFilter(const std::string &kept, const std::string &term) {
  if (com::Trim(kept).empty()) return term;
  return "(" + kept + ") .AND. (" + term + ")";
}

}  // namespace cdbserver
