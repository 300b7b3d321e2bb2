// Look-ups in the instance tables that serve no single operation.
#include <string>

#include "ado/recordset.h"
#include "com/error.h"
#include "model/AOObjectServer.h"

namespace templatelib {

bool AOObjectServer::InstanceIDExists(const std::string &Qvapp, const std::string &InstanceID) {
  std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
  // Raised outside the try, so a database that cannot be opened reaches the caller as an error
  // instead of the answer false.
  if (!connection) com::raise(com::err::object_not_set, "AOObjectServer:InstanceIDExists");
  try {
    ado::Recordset found;
    found.Open("SELECT InstanceID FROM InstanceDefinitions WHERE InstanceID = ?", *connection, ado::adOpenForwardOnly,
               ado::adLockReadOnly, {com::Variant(InstanceID)});
    // A newly opened recordset stands on its first row, so being at the end already means no
    // definition has this ID.
    const bool exists = !found.IsEOF();
    found.Close();
    return exists;
  } catch (const com::Error &) {
    // A failed query answers like an unknown ID.
    return false;
  }
}

}  // namespace templatelib
