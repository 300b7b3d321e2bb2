// What the import dialog's files share: node keys, and steps whose errors are passed over.
#pragma once

#include "com/error.h"

namespace templatelib {

// Joins the parts of a node key.
inline constexpr const char *key_separator = "||";

// Runs one step of a procedure whose every statement goes on after an error.
template <class Step>
void ignoring_errors(Step step) {
  try {
    step();
  } catch (const com::Error &) {
  }
}

}  // namespace templatelib
