// What the import dialog's tree and rules share about node keys.
#pragma once

#include <cstdint>

#include "interfaces/templatelib.h"
#include "templatelib/ao_constants.h"

namespace templatelib {

// Joins the parts of a node key.
inline constexpr const char *key_separator = "||";

// The folder whose key heads the top-level nodes of a template kind; nullptr for a kind that
// stands as a root node.
inline const char *folder_of_kind(int32_t object_type) {
  switch (object_type) {
    case qv::AOQorvRecord: return record_objects_folder;
    case qv::AOQorvFile: return file_objects_folder;
    case qv::AOApplicationObject: return application_objects_folder;
    default: return nullptr;
  }
}

}  // namespace templatelib
