// What the import dialog's files share: node keys, folders, and steps whose errors are passed over.
#pragma once

#include <cstdint>

#include "com/error.h"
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

// Runs one step of a procedure whose every statement goes on after an error.
template <class Step>
void ignoring_errors(Step step) {
  try {
    step();
  } catch (const com::Error &) {
  }
}

}  // namespace templatelib
