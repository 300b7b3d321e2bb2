// The answers users gave while instances were generated (located data files, chosen parent
// records), one UserResponses row per instance, owner and kind, and their way back into a new
// generation tree of the instance, so that a refresh asks nothing again; and the stored
// variable values and record owners that the other operations read.
#include <optional>
#include <string>
#include <vector>

#include "ado/command.h"
#include "ado/recordset.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "instances/AOIObject.h"
#include "instances/AOTVarInstances.h"
#include "model/AOObjectServer.h"
#include "templatelib/ao_constants.h"

namespace templatelib {

// Stores answers in the instance database and hands them, with variable values, to later
// operations. RememberUserResponse keeps the rows that LoadUserResponses replays into a tree
// through ApplyUserResponse. The variable readers differ in how they choose rows and share
// values_of to collect them. Each method catches com::Error itself, so a database failure reaches
// the caller as a plain result: nothing stored or loaded, a null collection, or true from
// ReturnRecordOwners.
void AOObjectServer::RememberUserResponse(const std::string &Qvapp, const std::string &InstanceID,
                                          const std::string &OwnerID, int32_t ResponseType,
                                          const std::string &Response, const std::string &Response2,
                                          const std::string &Response3) {
  try {
    std::optional<ado::Connection> connection = Connections.find(Qvapp);
    if (!connection) return;
    ado::Recordset row;
    // The filter is the key of an answer, so whether the recordset is empty decides between adding
    // a row and overwriting the one found. It is opened with a pessimistic lock because the row is
    // edited in place.
    row.OpenTable("UserResponses", *connection, ado::adOpenDynamic, ado::adLockPessimistic,
                  "InstanceID = ? AND OwnerID = ? AND ResponseType = ?",
                  {com::Variant(InstanceID), com::Variant(OwnerID), com::Variant(ResponseType)});
    ado::FieldList fields = row.Fields();
    // The key columns are set for a new row only; a found row already matches them through the
    // filter. The three responses are written in both cases, so an earlier answer is replaced
    // whole, even by empty texts.
    if (row.IsEOF()) {
      row.AddNew();
      fields.Item("InstanceID").SetValue(com::Variant(InstanceID));
      fields.Item("OwnerID").SetValue(com::Variant(OwnerID));
      fields.Item("ResponseType").SetValue(com::Variant(ResponseType));
    }
    fields.Item("Response").SetValue(com::Variant(Response));
    fields.Item("Response2").SetValue(com::Variant(Response2));
    fields.Item("Response3").SetValue(com::Variant(Response3));
    row.Update();
    row.Close();
  } catch (const com::Error &) {
    // An answer not stored is asked again next time; the generation goes on.
  }
}

void AOObjectServer::LoadUserResponses(const com::Ptr<AOIObject> &G, const std::string &InstanceID) {
  try {
    std::optional<ado::Connection> connection = Connections.find(G->get_Qvapp());
    if (!connection) return;
    // A blank InstanceID means the tree's own. Another identifier lets the tree take over the
    // answers stored for that instance; it is used as passed, since the trimming serves the test
    // only.
    const std::string id = com::Trim(InstanceID).empty() ? G->get_InstanceID() : InstanceID;
    ado::Recordset rows;
    // In the order they were written, so that a chain of parent levels comes back top first.
    rows.Open("SELECT OwnerID, ResponseType, Response, Response2, Response3 FROM UserResponses "
              "WHERE InstanceID = ? ORDER BY rowid",
              *connection, ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(id)});
    for (; !rows.IsEOF(); rows.MoveNext()) {
      ado::FieldList fields = rows.Fields();
      // Columns are read by position, 0 for OwnerID up to 4 for Response3, so a change to the
      // SELECT list must be matched here.
      G->ApplyUserResponse(Strings->ToText(fields.Item(0).Value()), com::CLng(fields.Item(1).Value()),
                           Strings->ToText(fields.Item(2).Value()), Strings->ToText(fields.Item(3).Value()),
                           Strings->ToText(fields.Item(4).Value()));
    }
    rows.Close();
  } catch (const com::Error &) {
    // What was handed over stays with the tree; the rest is asked again.
  }
}

namespace {


// Each row (name, value, base ID) added to a new collection; Nothing when there are none.
com::Ptr<qv::I_AOTVarInstances> values_of(ado::Recordset &rows, qv::IStringProcessing &strings) {
  // Tested before the collection is made, so callers get null rather than an empty collection, the
  // same result as for a failed query.
  if (rows.IsEOF()) return nullptr;
  com::Ptr<qv::I_AOTVarInstances> values = com::make<AOTVarInstances>();
  for (; !rows.IsEOF(); rows.MoveNext()) {
    // Columns are read by name, which lets one loop serve both SELECT * and the queries that list
    // their columns. The rows are used up here, but closing the recordset stays with the caller.
    ado::FieldList fields = rows.Fields();
    values->Add(strings.ToText(fields.Item("TVariableName").Value()),
                strings.ToText(fields.Item("TVariableValue").Value()),
                strings.ToText(fields.Item("TVariableBaseID").Value()));
  }
  return values;
}

}  // namespace

com::Ptr<qv::I_AOTVarInstances> AOObjectServer::ReturnTVariableValues(const std::string &Qvapp,
                                                                      const std::string &InstanceID,
                                                                      int32_t InstanceNumber) {
  try {
    std::optional<ado::Connection> connection = Connections.find(Qvapp);
    if (!connection) return nullptr;
    ado::Recordset rows;
    rows.Open(
        "SELECT * FROM TVariableValues WHERE InstanceID = ? AND InstanceNumber = ? ORDER BY "
        "rowid",
        *connection, ado::adOpenForwardOnly, ado::adLockReadOnly,
        {com::Variant(InstanceID), com::Variant(InstanceNumber)});
    com::Ptr<qv::I_AOTVarInstances> values = values_of(rows, *Strings);
    rows.Close();
    return values;
  } catch (const com::Error &) {
    return nullptr;
  }
}

// Narrows the values of the tree's instance and number to the template variables whose data source
// is of the kind entered_value, matched by variable ID rather than by name.
com::Ptr<qv::I_AOTVarInstances> AOObjectServer::ReturnTVariableValuesByID(const com::Ptr<AOIObject> &G) {
  try {
    const com::Ptr<qv::I_AOTVariables> variables = G->get_AppObject()->get_Variables();
    if (!variables || variables->get_Count() == 0) return nullptr;
    std::optional<ado::Connection> connection = Connections.find(G->get_Qvapp());
    if (!connection) return nullptr;
    // These two fill the first two markers of the query; the variable IDs appended below fill the
    // IN list, so the order must stay as it is.
    std::vector<com::Variant> parameters{com::Variant(G->get_InstanceID()), com::Variant(G->get_Instance())};
    for (int32_t i = 1; i <= variables->get_Count(); ++i) {
      // Caught for each variable, so that one failing does not lose the values of the others.
      try {
        const com::Ptr<qv::I_AOTVariable> V = variables->get_Item(com::Variant(i));
        if (V->get_DataSource()->get_Kind() == entered_value) parameters.push_back(com::Variant(V->get_ID()));
      } catch (const com::Error &) {
        // A variable whose data source cannot be asked is no entered value.
      }
    }
    // Only the two fixed parameters are there, so no variable qualifies and the IN list would have
    // no markers.
    if (parameters.size() == 2) return nullptr;
    ado::Recordset rows;
    // The markers are counted from the parameters: three qualifying variables make five
    // parameters, and 5 - 2 gives three markers.
    rows.Open("SELECT TVariableName, TVariableValue, TVariableBaseID FROM TVariableValues "
              "WHERE InstanceID = ? AND InstanceNumber = ? AND TVariableBaseID IN (" +
                  ado::Placeholders(parameters.size() - 2) + ") ORDER BY rowid",
              *connection, ado::adOpenForwardOnly, ado::adLockReadOnly, parameters);
    com::Ptr<qv::I_AOTVarInstances> values = values_of(rows, *Strings);
    rows.Close();
    return values;
  } catch (const com::Error &) {
    return nullptr;
  }
}

// Takes no instance number, so the values of all numbers of the instance are searched. DISTINCT
// merges equal rows, but a name stored with different values under two numbers comes back once for
// each value.
com::Ptr<qv::I_AOTVarInstances> AOObjectServer::ReturnTVariableValuesByName(const std::string &Qvapp,
                                                                            const std::string &InstanceID,
                                                                            const com::Variant &Names) {
  try {
    // Names are read from index 1 and an element 0 is ignored: an array with bounds 0 to 2 asks
    // for two names, one with bounds 0 to 0 for none.
    if (!Names.is_array() || Names.array().ubound() < 1) return nullptr;
    std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
    if (!connection) return nullptr;
    std::vector<com::Variant> parameters{com::Variant(InstanceID)};
    for (int32_t i = 1; i <= Names.array().ubound(); ++i)
      parameters.push_back(com::Variant(com::CStr(Names.array().get({i}))));
    ado::Recordset rows;
    rows.Open(
        "SELECT DISTINCT TVariableName, TVariableValue, TVariableBaseID FROM TVariableValues "
        "WHERE InstanceID = ? AND TVariableName IN (" +
            ado::Placeholders(parameters.size() - 1) + ") ORDER BY TVariableName",
        *connection, ado::adOpenForwardOnly, ado::adLockReadOnly, parameters);
    com::Ptr<qv::I_AOTVarInstances> values = values_of(rows, *Strings);
    rows.Close();
    return values;
  } catch (const com::Error &) {
    return nullptr;
  }
}

// Tells whether at least two instances name the record. A missing connection or a failed query
// also answers true, so true does not prove a second owner, while false means the count was really
// made.
bool AOObjectServer::ReturnRecordOwners(const std::string &Qvapp, const std::string &Table, const std::string &RowID) {
  try {
    std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
    if (!connection) return true;
    ado::Recordset owners;
    // "Table" is quoted because it is an SQL keyword. DISTINCT counts an instance once however
    // many rows it has for the record: rows of A, A and B give 2 and true, rows of A alone give 1
    // and false.
    owners.Open("SELECT DISTINCT InstanceID FROM RowIDs WHERE \"Table\" = ? AND RowID = ?", *connection,
                ado::adOpenStatic, ado::adLockReadOnly, {com::Variant(Table), com::Variant(RowID)});
    const bool shared = owners.RecordCount() >= 2;
    owners.Close();
    return shared;
  } catch (const com::Error &) {
    return true;
  }
}

}  // namespace templatelib
