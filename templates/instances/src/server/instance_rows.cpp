// The rows an instance leaves in the instance tables once it is generated: its object's
// definition and place below its parent, its details, its variable values and the record or
// file it generated. A new instance appends them through the open instance recordsets; one
// generated again inserts them, updating the row of each key that is there already.
#include <functional>
#include <string>
#include <vector>

#include "ado/command.h"
#include "ado/recordset.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "server/record_intents.h"

namespace templatelib {
namespace {

struct Column {
  const char *name;
  com::Variant value;
};

using RecordsetField = std::optional<ado::Recordset> AOObjectServer::*;

// One row of one instance table. The first key_columns columns are the row's key, by which an
// existing row is updated; a row with no key columns is never updated.
struct InstanceRow {
  const char *table;
  RecordsetField recordset;
  size_t key_columns;
  std::vector<Column> columns;
};

// A row of one instance: (InstanceID, InstanceNumber), then the columns given, the first
// more_key of which belong to the row's key too.
InstanceRow instance_row(const char *table, RecordsetField recordset, const std::string &id, int32_t number,
                         size_t more_key, std::vector<Column> columns) {
  InstanceRow row{
      table, recordset, 2 + more_key, {{"InstanceID", com::Variant(id)}, {"InstanceNumber", com::Variant(number)}}};
  for (Column &column : columns) row.columns.push_back(std::move(column));
  return row;
}

// The configuration record of a record instance, as RowIDs keeps it: the table of the path's
// last level, the row identifier of that level and the path from the task on without that row.
struct GeneratedRecord {
  std::string table, row_id, path;
};

GeneratedRecord generated_record(const com::Ptr<AOIObject> &G) {
  const std::string table_path = G->get_AppObject()->get_Properties()->get_Item(com::Variant("TablePath"))->get_Value();
  com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText(G->ReturnRecordPath(table_path));
  int16_t levels = 0;
  path->LevelCount(levels);
  GeneratedRecord record;
  path->Part(levels, record.table);
  path->LevelRowID(0, "", record.row_id);
  path->PathText(false, true, 0, false, record.path);
  return record;
}

// The rows of G's current instance in the order they are written. A row whose values cannot be
// had is left out and the others follow, as a row that cannot be written is.
std::vector<InstanceRow> rows_of(const com::Ptr<AOIObject> &G) {
  if (!G || !G->get_AppObject()) com::raise(com::err::object_not_set);
  std::vector<InstanceRow> rows;
  auto add = [&rows](const std::function<InstanceRow()> &row) {
    try {
      rows.push_back(row());
    } catch (const com::Error &) {
    }
  };
  const com::Ptr<qv::I_AOObject> T = G->get_AppObject();
  const std::string id = G->get_InstanceID();
  const int32_t number = G->get_Instance();

  add([&] {
    return InstanceRow{"InstanceDefinitions",
                       &AOObjectServer::DefinitionsRecordset,
                       0,
                       {{"InstanceID", com::Variant(id)},
                        {"BaseObjectID", com::Variant(T->get_ID())},
                        {"NumberOfInstances", com::Variant(G->get_NumberOfInstances())},
                        {"BaseObjectName", com::Variant(G->EvaluateInstanceBaseName())},
                        {"BaseObjectMember", com::Variant(T->get_Member())},
                        {"GroupDescription", com::Variant(G->EvaluateGroupDescription())}}};
  });
  add([&] {
    const com::Ptr<AOIObject> P = G->get_Parent();
    if (!P) com::raise(com::err::object_not_set);
    return InstanceRow{"InstanceRelationships",
                       &AOObjectServer::RelationshipsRecordset,
                       0,
                       {{"ParentInstanceID", com::Variant(P->get_InstanceID())},
                        {"ParentInstanceNumber", com::Variant(P->get_Instance())},
                        {"ChildInstanceID", com::Variant(id)}}};
  });
  try {
    const com::Ptr<qv::I_AOTVariables> templates = T->get_Variables();
    const com::Ptr<qv::I_AOTVariables> own = G->get_Variables();
    for (int32_t i = 1; own && i <= templates->get_Count(); ++i) {
      add([&] {
        const com::Ptr<qv::I_AOTVariable> V = templates->get_Item(com::Variant(i));
        const com::Ptr<qv::I_AOTVariable> copy = own->get_Item(com::Variant(V->get_ID()));
        if (!copy) com::raise(com::err::object_not_set);
        return instance_row("TVariableValues", &AOObjectServer::VariableValuesRecordset, id, number, 1,
                            {{"TVariableName", com::Variant(copy->get_Name())},
                             {"TVariableValue", com::Variant(G->GetVarValue(copy, ""))},
                             {"TVariableBaseID", com::Variant(V->get_ID())}});
      });
    }
  } catch (const com::Error &) {
  }
  if (!G->EvaluateInstanceDisabled()) {
    if (T->get_ObjectType() == qv::AOQorvRecord) {
      add([&] {
        const GeneratedRecord record = generated_record(G);
        return instance_row("RowIDs", &AOObjectServer::RowIDsRecordset, id, number, 0,
                            {{"Table", com::Variant(record.table)},
                             {"RowID", com::Variant(record.row_id)},
                             {"Path", com::Variant(record.path)}});
      });
    } else if (T->get_ObjectType() == qv::AOQorvFile) {
      add([&] {
        return instance_row("FileIDs", &AOObjectServer::FileIDsRecordset, id, number, 0,
                            {{"FilePath", com::Variant(G->get_GeneratedFilePath())},
                             {"Path", com::Variant(G->get_GeneratedFileRecordPath())},
                             {"OwnedByAO", com::Variant(G->get_GeneratedFileOwner())}});
      });
    }
  }
  add([&] {
    return instance_row(
        "InstanceDetails", &AOObjectServer::DetailsRecordset, id, number, 0,
        {{"BaseObjectName", com::Variant(G->EvaluateInstanceBaseName())},
         {"InstanceKey", com::Variant(G->EvaluateInstanceKey())},
         {"InstanceDescription", com::Variant(G->EvaluateInstanceDescription())},
         {"InstanceDisabled", com::Variant(G->EvaluateInstanceDisabled() ? com::vb_true : com::vb_false)}});
  });
  return rows;
}

// "Table" is a word of the query language.
std::string quoted(const char *column) { return std::string("\"") + column + "\""; }

// Inserts the row; where the insert fails and the row has a key, updates the row of its key.
void insert_or_update(const ado::Connection &connection, const InstanceRow &row) {
  std::string names;
  std::vector<com::Variant> values;
  for (const Column &column : row.columns) {
    names += (names.empty() ? "" : ", ") + quoted(column.name);
    values.push_back(column.value);
  }
  try {
    ado::Command insert(connection, std::string("INSERT INTO ") + row.table + " (" + names + ") VALUES (" +
                                        ado::Placeholders(values.size()) + ")");
    insert.Parameters() = values;
    insert.Execute();
    return;
  } catch (const com::Error &) {
    if (row.key_columns == 0) return;
  }
  std::string settings, keys;
  std::vector<com::Variant> parameters;
  for (size_t i = row.key_columns; i < row.columns.size(); ++i) {
    settings += (settings.empty() ? "" : ", ") + quoted(row.columns[i].name) + " = ?";
    parameters.push_back(row.columns[i].value);
  }
  for (size_t i = 0; i < row.key_columns; ++i) {
    keys += (keys.empty() ? "" : " AND ") + quoted(row.columns[i].name) + " = ?";
    parameters.push_back(row.columns[i].value);
  }
  try {
    ado::Command update(connection, std::string("UPDATE ") + row.table + " SET " + settings + " WHERE " + keys);
    update.Parameters() = parameters;
    update.Execute();
  } catch (const com::Error &) {
  }
}

// Runs the writes of one instance in one transaction of the connection, so that an instance
// costs one commit. A transaction that cannot begin leaves each write to stand alone; one that
// cannot commit is rolled back, losing the rows as failed rows are lost. False when rolled back.
bool in_one_transaction(ado::Connection &connection, const std::function<void()> &writes) {
  bool began = true;
  try {
    connection.BeginTrans();
  } catch (const com::Error &) {
    began = false;
  }
  writes();
  if (!began) return true;
  try {
    connection.CommitTrans();
    return true;
  } catch (const com::Error &) {
    try {
      connection.RollbackTrans();
    } catch (const com::Error &) {
    }
    return false;
  }
}

}  // namespace

void AOObjectServer::AddInstanceRows(const com::Ptr<AOIObject> &G) {
  if (RecordsetUseCount <= 0 || !RecordsetsConnection) return;
  std::vector<InstanceRow> rows;
  try {
    rows = rows_of(G);
  } catch (const com::Error &) {
    return;
  }
  const bool committed = in_one_transaction(*RecordsetsConnection, [&] {
    for (const InstanceRow &row : rows) {
      std::optional<ado::Recordset> &recordset = this->*row.recordset;
      if (!recordset) continue;
      try {
        recordset->AddNew();
        ado::FieldList fields = recordset->Fields();
        for (const Column &column : row.columns) fields.Item(column.name).SetValue(column.value);
        recordset->Update();
      } catch (const com::Error &) {
        // A refused row stays pending until cancelled, and would be saved with the next
        // one.
        try {
          recordset->CancelUpdate();
        } catch (const com::Error &) {
        }
      }
    }
  });
  // Rows rolled back leave the record in progress to the next creation.
  if (committed && RecordIntents) RecordIntents->Clear();
}

void AOObjectServer::UpdateInstanceRows(const com::Ptr<AOIObject> &G) {
  if (!G) return;
  std::optional<ado::Connection> connection;
  std::vector<InstanceRow> rows;
  try {
    connection = OpenInstanceDatabase(G->get_Qvapp());
    if (!connection) return;
    rows = rows_of(G);
  } catch (const com::Error &) {
    return;
  }
  in_one_transaction(*connection, [&] {
    for (const InstanceRow &row : rows) insert_or_update(*connection, row);
  });
}

}  // namespace templatelib
