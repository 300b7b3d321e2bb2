/*
 * Keeps names and values in a map behind one mutex, filled from environ when the instance is first
 * asked for. Later changes touch the map alone, and snapshot turns it back into the entries a new
 * process takes. Readers get copies, so they hold nothing inside the map once the lock is
 * released.
 */
#include "ServerEnvironment.h"

#include <unistd.h>

namespace launcher {

ServerEnvironment &ServerEnvironment::instance() {
  static ServerEnvironment environment;
  return environment;
}

ServerEnvironment::ServerEnvironment() {
  for (char **entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string text(*entry);
    size_t equals = text.find('=');
    // The split is at the first '=', so A=b=c gives A and b=c; an entry without a name is left
    // out.
    if (equals == std::string::npos || equals == 0) continue;
    values_.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
}

std::optional<std::string> ServerEnvironment::get(const std::string &name) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void ServerEnvironment::set(const std::string &name, const std::string &value) {
  std::lock_guard lock(mutex_);
  values_[name] = value;
}

void ServerEnvironment::erase(const std::string &name) {
  std::lock_guard lock(mutex_);
  values_.erase(name);
}

std::vector<std::string> ServerEnvironment::snapshot() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> entries;
  entries.reserve(values_.size());
  for (const auto &[name, value] : values_) entries.push_back(name + "=" + value);
  return entries;
}

}  // namespace launcher
