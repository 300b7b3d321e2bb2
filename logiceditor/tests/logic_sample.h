// A copy of the sample installation and application in a temporary directory, with a private
// automation environment; the language data set to its directories. samples/ stays as it is.
#pragma once

#include <string>

#include "cRXIHelper.h"
#include "com/testing/com_environment.h"
#include "temp_dir.h"

namespace exprit::testing {

class LogicSample : public com::testing::ComTest {
 protected:
  LogicSample();

  std::string install() const { return dir_ / "install"; }
  std::string app() const { return dir_ / "app"; }
  // The names of the table's rows of the domain, one "<TAG>" or "<TAG>:<PROC>:<MODE>" each.
  std::string rows(const char *table, const char *domain) const;

  TempDir dir_;
  cRXIHelper helper_;
};

}  // namespace exprit::testing
