// Writing a row's values into the record buffer of a table, field by field in table order, as
// the single-row writes of the grid's data interface take them: element i + 1 of an array for
// field i.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/variant.h"

namespace cdbserver {

class cQorv6;

struct WrittenField {
  int32_t field = 0;
  std::string name, before, value;  // before: the buffer's value until it was set
};

// Sets each field that values reaches to its element as text; with blank_the_rest, the fields
// past the array too: a selection field to the value of the selection, any other to "", so that
// a new row takes nothing of the row the buffer held. A field that cannot be had is 528, a value
// the library refuses 530, each after ending the table's selection.
std::vector<WrittenField> WriteFieldValues(cQorv6 &server, int32_t table, const com::Variant &values,
                                           bool blank_the_rest);

}  // namespace cdbserver
