// An installation directory in QORV for the scope's life, so that the server processes started
// meanwhile inherit it; the earlier value is put back at the end.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace instancetest {

class InstallationVariable {
 public:
  explicit InstallationVariable(const std::string &directory) {
    if (const char *saved = std::getenv("QORV")) saved_ = saved;
    ::setenv("QORV", directory.c_str(), 1);
  }
  ~InstallationVariable() {
    if (saved_) {
      ::setenv("QORV", saved_->c_str(), 1);
    } else {
      ::unsetenv("QORV");
    }
  }
  InstallationVariable(const InstallationVariable &) = delete;
  InstallationVariable &operator=(const InstallationVariable &) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace instancetest
