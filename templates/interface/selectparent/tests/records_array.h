// Candidate records as the configuration database server hands them to the dialog.
#pragma once

#include <string>
#include <vector>

#include "com/array.h"

namespace templatelib {

// Element (field, row), both from 1; rows of one length.
inline com::Variant records(const std::vector<std::vector<std::string>> &rows) {
  const int32_t fields = rows.empty() ? 0 : static_cast<int32_t>(rows.front().size());
  com::Array array(com::VarType::Variant, {{0, fields}, {0, static_cast<int32_t>(rows.size())}});
  for (int32_t r = 1; r <= static_cast<int32_t>(rows.size()); ++r) {
    for (int32_t f = 1; f <= fields; ++f) array.set({f, r}, com::Variant(rows[r - 1][f - 1]));
  }
  return com::Variant(std::move(array));
}

}  // namespace templatelib
