// The server's environment: a copy of the process environment taken at start, which the
// launcher's methods change and from which each launch takes the environment of its program.
// The process environment itself is never changed, so that no thread's getenv races a change.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

class ServerEnvironment {
 public:
  // The copy of this process's environment, taken at its first use.
  static ServerEnvironment &instance();

  std::optional<std::string> get(const std::string &name) const;
  // An empty value keeps the name with nothing after its equals sign, as "NAME=" does.
  void set(const std::string &name, const std::string &value);
  // The name leaves the environment, as "NAME=" given to the process environment clears it.
  void erase(const std::string &name);
  // "NAME=value" entries, for a program's environment.
  std::vector<std::string> snapshot() const;

 private:
  ServerEnvironment();
  mutable std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

}  // namespace launcher
