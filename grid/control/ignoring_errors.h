// Runs one step whose failure leaves things as they were: the step is skipped, the next runs.
#pragma once

#include "com/error.h"

namespace qorvgrid {

template <class Step>
void ignoring_errors(Step step) {
  try {
    step();
  } catch (const com::Error &) {
  }
}

}  // namespace qorvgrid
