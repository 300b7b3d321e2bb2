// The number of the error an action raises, 0 when it raises none.
#pragma once

#include <functional>

#include "com/error.h"

inline int error_of(const std::function<void()> &action) {
  try {
    action();
  } catch (const com::Error &error) {
    return error.number();
  }
  return 0;
}
