/*
 * Turns a prompt array into the empty fields that a script can answer, and turns answered fields
 * back into an array with one column for each variable.
 */
#include "page_fields.h"

#include <vector>

#include "com/array.h"
#include "com/basic.h"

namespace templatelib {

com::prompt::Fields page_fields(const com::Variant &prompts) {
  com::prompt::Fields fields;
  if (!prompts.is_array() || prompts.array().dimensions() != 2) return fields;
  const com::Array &columns = prompts.array();
  for (int32_t i = 1; i <= columns.ubound(2); ++i) {
    fields.emplace_back(element_prefix + com::CStr(columns.get({1, i})), "");
  }
  return fields;
}

com::Variant answers_of(const com::prompt::Fields &fields, const std::string &prefix) {
  std::vector<std::pair<std::string, std::string>> taken;
  for (const auto &[name, value] : fields) {
    // A name shorter than the prefix simply does not match. With "AOHTML_", the field AOHTML_Size
    // is taken as Size.
    if (name.compare(0, prefix.size(), prefix) == 0) taken.emplace_back(name.substr(prefix.size()), value);
  }
  // Column 0 stays empty, so taken[0] lands in column 1 and no match gives (0 To 2, 0 To 0).
  com::Array answers(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(taken.size())}});
  for (int32_t i = 1; i <= static_cast<int32_t>(taken.size()); ++i) {
    answers.set({1, i}, com::Variant(taken[i - 1].first));
    answers.set({2, i}, com::Variant(taken[i - 1].second));
  }
  return com::Variant(std::move(answers));
}

}  // namespace templatelib
