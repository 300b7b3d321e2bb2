// The formats under which the tree puts a record or a table it copied or cut, in the order the
// grid looks for them, with the number of rows each pastes. A cut pastes as its copy does.
#pragma once

#include <cstdint>

namespace qorvgrid {

struct NodeFormat {
  const char *name;
  int32_t rows;
};
inline constexpr NodeFormat node_formats[] = {
    {"NC_RECORD", 1}, {"NC_RECORD_CUT", 1}, {"NC_TABLE", 99999999}, {"NC_TABLE_CUT", 99999999}};

}  // namespace qorvgrid
