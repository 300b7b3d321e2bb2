/*
 * Remembers open connections by application, so that a database opened once is used again. The
 * search ignores upper and lower case; add does not look for an existing key, so callers search
 * first. Closing passes over failures and then empties the list.
 */
#include "model/instance_connections.h"

#include "com/basic.h"
#include "com/error.h"

namespace templatelib {

std::optional<ado::Connection> InstanceConnections::find(const std::string &qvapp) const {
  for (const auto &[key, connection] : entries_) {
    if (com::StrComp(key, qvapp, com::Compare::text) == 0) return connection;
  }
  return std::nullopt;
}

void InstanceConnections::add(const std::string &qvapp, const ado::Connection &connection) {
  entries_.emplace_back(qvapp, connection);
}

void InstanceConnections::close_all() {
  for (auto &[key, connection] : entries_) {
    try {
      if (connection.IsOpen()) connection.Close();
    } catch (const com::Error &) {
    }
  }
  entries_.clear();
}

}  // namespace templatelib
