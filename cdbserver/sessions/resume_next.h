// A step that runs with its errors ignored, each on its own, as the original's routines run under
// "On Error Resume Next": a failing step leaves what it did and the next one runs.
#pragma once

#include <utility>

#include "com/error.h"

namespace cdbserver {

template <class F>
void ResumeNext(F &&step) {
  try {
    std::forward<F>(step)();
  } catch (const com::Error &) {
  }
}

}  // namespace cdbserver
