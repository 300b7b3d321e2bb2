// A validation-error object of the table library for one write, destroyed on every way out.
#pragma once

#include <cstdint>

#include "com/variant.h"
#include "records/control_calls.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

class ValidationErrors {
 public:
  explicit ValidationErrors(cQorv6 &server) : server_(server) {
    ControlStatus(server_, "ValErrCreate", com::Variant::ref(handle));
  }
  ValidationErrors(const ValidationErrors &) = delete;
  ValidationErrors &operator=(const ValidationErrors &) = delete;
  ~ValidationErrors() {
    try {
      // A handle of 0 (never made, or destroyed already) is refused without harm.
      ControlStatus(server_, "ValErrDestroy", com::Variant::ref(handle));
    } catch (...) {  // a destructor raises nothing; the object goes with the session
    }
  }

  int32_t handle = 0;

 private:
  cQorv6 &server_;
};

}  // namespace cdbserver
