// The records of instances that a creation in a process that died had the database server
// write before the instance rows naming them were committed: what each creation keeps of its
// record in progress, and their removal at the start of a later creation.
#include <optional>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/prompt.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "server/record_intents.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

// VB's "Path/File access error".
constexpr int32_t file_access_error = 75;

bool any_row(const ado::Connection &connection, const std::string &query, const std::vector<com::Variant> &values) {
  ado::Recordset rows;
  rows.Open(query, connection, ado::adOpenForwardOnly, ado::adLockReadOnly, values);
  const bool found = !rows.IsEOF();
  rows.Close();
  return found;
}

// The values as the database server takes them: names in row 1, texts in row 2.
com::Variant value_table(const RecordIntent &intent) {
  const int32_t count = static_cast<int32_t>(intent.fields.size());
  com::Array table(com::VarType::Variant, {{1, 2}, {1, count}});
  for (int32_t i = 1; i <= count; ++i) {
    table.set({1, i}, com::Variant(intent.fields[i - 1].first));
    table.set({2, i}, com::Variant(intent.fields[i - 1].second));
  }
  return com::Variant(std::move(table));
}

std::string field_names(const RecordIntent &intent) {
  std::string names;
  for (const auto &[name, value] : intent.fields) names += (names.empty() ? "" : ",") + name;
  return names;
}

}  // namespace

void AOObjectServer::BeginRecordIntent(const com::Ptr<AOIObject> &G, const std::string &Path,
                                       const com::Variant &Values) {
  const std::string directory = InstanceDatabaseDirectory(G->get_Qvapp());
  if (!RecordIntents || RecordIntents->directory() != directory) {
    RecordIntents.reset();
    if (!directory.empty()) RecordIntents = RecordIntentFile::Create(directory);
  }
  RecordIntent intent{G->get_Qorv(), Path, G->QualifiedName(), G->get_InstanceID(), G->get_Instance(), {}, {}};
  const com::Array &cells = Values.array();
  for (int32_t i = 1; i <= cells.ubound(2); ++i) {
    intent.fields.emplace_back(com::CStr(cells.get({1, i})), com::CStr(cells.get({2, i})));
  }
  if (!RecordIntents || !RecordIntents->Begin(intent)) {
    throw com::Error(file_access_error, "WriteInstanceRecord",
                     "Path/File access error: the record in progress cannot be kept in " + directory);
  }
}

void AOObjectServer::RemoveAbandonedRecords(const std::string &Qvapp) {
  const std::string directory = InstanceDatabaseDirectory(Qvapp);
  if (directory.empty()) return;
  std::optional<ado::Connection> connection;
  SettleAbandonedRecordIntents(directory, [&](const RecordIntent &intent) {
    try {
      if (!connection) connection = OpenInstanceDatabase(Qvapp);
      if (!connection) return false;
      std::string row = intent.row_id;
      if (row.empty()) {
        // Killed while the server wrote: the instance's rows tell whether it came further.
        if (any_row(*connection, "SELECT 1 FROM RowIDs WHERE InstanceID = ? AND InstanceNumber = ?",
                    {com::Variant(intent.instance_id), com::Variant(intent.number)})) {
          return true;
        }
        ConnectCDBServer();
        CDBServer->put_Qorv(intent.qorv);
        RecordPath->SetPathText(intent.path);
        com::Variant values = value_table(intent), names(field_names(intent));
        row = CDBServer->FindRecord(RecordPath, values, names);
      }
      if (com::Trim(row).empty() ||
          any_row(*connection, "SELECT 1 FROM RowIDs WHERE TRIM(RowID) = ?", {com::Variant(com::Trim(row))})) {
        return true;
      }
      ConnectCDBServer();
      CDBServer->put_Qorv(intent.qorv);
      RecordPath->SetPathText(intent.path);
      CDBServer->DeleteRecord(RecordPath, row);
      com::prompt::msgbox(library_text(1107, intent.name), com::prompt::ok_only | com::prompt::icon_information);
      return true;
    } catch (const com::Error &) {
      // The server or the database cannot be reached now: the file waits for the next creation.
      return false;
    }
  });
}

}  // namespace templatelib
