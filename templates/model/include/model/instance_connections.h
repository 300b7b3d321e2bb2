// The open instance-database connections of one server object, keyed by the application
// directory exactly as a caller gave it; keys compare in any letter case, so "App" and "app"
// share one connection while "app/" has its own.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ado/connection.h"

namespace templatelib {

class InstanceConnections {
 public:
  std::optional<ado::Connection> find(const std::string &qvapp) const;
  void add(const std::string &qvapp, const ado::Connection &connection);
  // Closes every connection in the order they were added (a failing close is passed over) and
  // forgets them.
  void close_all();
  size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::string, ado::Connection>> entries_;
};

}  // namespace templatelib
