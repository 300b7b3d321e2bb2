// The installation directory that the environment names: the default of both controls' Qorv.
#pragma once

#include <cstdlib>
#include <string>

namespace qorvgrid {

inline std::string environment_qorv() {
  const char *value = std::getenv("QORV");
  return value != nullptr ? value : "";
}

}  // namespace qorvgrid
