// Where the stored templates keep the properties of their kind.
#pragma once

#include <cstdint>

#include "interfaces/templatelib.h"

namespace templatelib {

// The table that holds the properties of a template kind (a record's or a file's), nullptr for
// a kind without.
inline const char *property_table(int32_t object_type) {
  if (object_type == qv::AOQorvRecord) return "ClassRecordObjects";
  if (object_type == qv::AOQorvFile) return "ClassFileObjects";
  return nullptr;
}

}  // namespace templatelib
