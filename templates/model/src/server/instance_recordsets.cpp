// The six instance recordsets: the open tables through which a creating operation appends the
// rows of its new instances, opened once by the outermost opener and shared by the nested ones
// through a use count.
#include <array>
#include <utility>

#include "model/AOObjectServer.h"

namespace templatelib {
namespace {

using Field = std::optional<ado::Recordset> AOObjectServer::*;

// The tables and their fields, in the order they are opened and closed.
constexpr std::array<std::pair<const char *, Field>, 6> instance_recordsets{{
    {"InstanceDefinitions", &AOObjectServer::DefinitionsRecordset},
    {"InstanceRelationships", &AOObjectServer::RelationshipsRecordset},
    {"TVariableValues", &AOObjectServer::VariableValuesRecordset},
    {"RowIDs", &AOObjectServer::RowIDsRecordset},
    {"FileIDs", &AOObjectServer::FileIDsRecordset},
    {"InstanceDetails", &AOObjectServer::DetailsRecordset},
}};

}  // namespace

void AOObjectServer::OpenInstanceRecordsets(const std::string &Qvapp) {
  if (RecordsetUseCount == 0) {
    try {
      std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
      if (!connection) throw com::Error(com::err::object_not_set, "OpenInstanceRecordsets");
      for (const auto &[table, field] : instance_recordsets) {
        ado::Recordset recordset;
        recordset.OpenTable(table, *connection, ado::adOpenKeyset, ado::adLockOptimistic);
        this->*field = recordset;
      }
      RecordsetsConnection = connection;
    } catch (const com::Error &) {
      RecordsetUseCount = 1;
      CloseInstanceRecordsets();
      throw;
    }
  }
  ++RecordsetUseCount;
}

void AOObjectServer::CloseInstanceRecordsets() {
  --RecordsetUseCount;
  if (RecordsetUseCount != 0) return;
  for (const auto &[table, field] : instance_recordsets) {
    try {
      if (this->*field && (this->*field)->IsOpen()) (this->*field)->Close();
    } catch (const com::Error &) {
    }
  }
  for (const auto &[table, field] : instance_recordsets) (this->*field).reset();
  RecordsetsConnection.reset();
}

}  // namespace templatelib
