/*
 * Builds conditions for a dBASE filter as text: a field is compared with a quoted constant, and a
 * new condition can be joined to a filter already kept.
 */
#include "sessions/filter_terms.h"

#include "com/basic.h"
#include "dbase/text_constant.h"

namespace cdbserver {

std::optional<std::string> FieldEqualsTerm(const std::string &field, const std::string &value) {
  const std::optional<std::string> constant = dbase::text_constant(value);
  if (!constant) return std::nullopt;
  return field + "=" + *constant;
}

std::optional<std::string> FieldExactlyTerm(const std::string &field, const std::string &value) {
  // Adding "!" brings in no quote, so bound exists whenever constant does and one check covers
  // both.
  const std::optional<std::string> constant = dbase::text_constant(value), bound = dbase::text_constant(value + "!");
  if (!constant) return std::nullopt;
  // "!" follows the blank, the smallest character a stored value continues with.
  return "(" + field + "=" + *constant + " .AND. " + field + "<" + *bound + ")";
}

std::string NarrowFilter(const std::string &kept, const std::string &term) {
  if (com::Trim(kept).empty()) return term;
  // The parentheses keep an .OR. inside either side from regrouping with the .AND.
  return "(" + kept + ") .AND. (" + term + ")";
}

}  // namespace cdbserver
