// Sharing one opening of an AC's tables among the many paths that one member opens.
#pragma once

#include "sessions/cQorv6.h"

namespace cdbserver {

// OpenCDBOnly closes and opens the AC's tables again for every path, which a member that opens a
// path for each of a thousand rows pays a thousand times. Within this scope the first path of an
// AC opens its tables afresh as always; the next paths of that AC take them as they are while
// they stay open. The member ends every selection it begins, so each path still resets or sets
// its levels' filters and selections itself, and what another process writes is read afresh
// through an open table: the rows seen are the same. Whatever closes the tables or changes the
// AC ends the sharing of them.
class cQorv6::SharedACTables {
 public:
  explicit SharedACTables(cQorv6 &server) : server_(server), was_sharing_(server.ShareACTables) {
    server_.ShareACTables = true;
  }
  SharedACTables(const SharedACTables &) = delete;
  SharedACTables &operator=(const SharedACTables &) = delete;
  ~SharedACTables() {
    server_.ShareACTables = was_sharing_;
    if (!was_sharing_) server_.SharedAC = 0;
  }

 private:
  cQorv6 &server_;
  bool was_sharing_;
};

}  // namespace cdbserver
