// The error that a call raises, for tests that look at its number, source and description.
#pragma once

#include <gtest/gtest.h>

#include "com/error.h"

namespace cdbserver::testing {

template <class Call>
com::Error raised(Call &&call) {
  try {
    call();
  } catch (const com::Error &error) {
    return error;
  }
  ADD_FAILURE() << "no error";
  return com::Error(0, "", "");
}

}  // namespace cdbserver::testing
