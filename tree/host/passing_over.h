// The container's notifications and the set-up pass over every failing step: the next one runs.
#pragma once

#include "com/error.h"

namespace qorvtree {

template <class Step>
void passing_over(Step &&step) {
  try {
    step();
  } catch (const com::Error &) {
  }
}

}  // namespace qorvtree
