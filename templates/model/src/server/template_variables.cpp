// The template variables of an application at the server: listed, found, stored, tested for use
// and deleted in ClassTVariableDefinitions, each change announced on the hub.
#include <string>

#include "ado/command.h"
#include "com/basic.h"
#include "com/prompt.h"
#include "model/AOObjectServer.h"
#include "model/AOTVariable.h"
#include "model/AOTVariables.h"
#include "server/variable_rows.h"
#include "templatelib/ao_constants.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

// The settings of a stored text, or a new object's where the text does not read, so that a row
// never shows the settings of the row read before it.
template <class Settings>
void load_or_default(Settings &settings, const std::string &text) {
  // SetFromText may throw on a stored text it can't read. The error stops here, so a variable with
  // damaged settings can still be listed with its name and value.
  try {
    settings.SetFromText(text);
  } catch (const com::Error &) {
    // An error from this second call is not caught here. It goes to the caller, where the catch
    // around each row in ReturnTVariables drops that row.
    settings.SetFromText("");
  }
}

}  // namespace

// Reads all definitions in name order into a new list. The result is never null: a database that
// does not open gives an empty list, and an error outside the row loop's own catch gives the rows
// gathered so far.
com::Ptr<qv::I_AOTVariables> AOObjectServer::ReturnTVariables(const std::string &QvappDir, com::Variant &ParentID) {
  com::Ptr<AOTVariables> list = com::make<AOTVariables>();
  try {
    std::optional<ado::Connection> connection = OpenInstanceDatabase(QvappDir);
    if (!connection) return list;
    // Any ParentID that is passed, whatever its value, ends in a message and an empty list. Only a
    // call that leaves it out gets the variables.
    if (!ParentID.is_missing()) {
      com::prompt::msgbox(library_text(1100), com::prompt::ok_only);
      return list;
    }
    ado::Recordset rows;
    rows.Open("SELECT * FROM ClassTVariableDefinitions ORDER BY TVariableName", *connection,
              ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      // The catch is inside the loop so that one bad row does not end the listing; MoveNext still
      // runs. A row that fails after Add has succeeded stays in the list.
      try {
        const ado::FieldList row = rows.Fields();
        auto text = [&](const char *column) { return field_text(*Strings, row, column); };
        // The two scratch objects belong to the server and are used again for each row, so both
        // must be loaded before Add receives them.
        load_or_default(*DataSourceScratch, text("DataSource"));
        load_or_default(*PresentationScratch, text("Presentation"));
        // Nothing for a second row of a name already listed.
        com::Ptr<qv::I_AOTVariable> variable =
            list->Add(text("TVariableName"), com::Variant(text("ID")), com::Variant(text("TVariableValue")),
                      DataSourceScratch, PresentationScratch, text("Description"));
        if (!variable) continue;
        variable->put_Qvapp(QvappDir);
        TakeConstantValue(variable, QvappDir);
      } catch (const com::Error &) {
      }
    }
  } catch (const com::Error &) {
  }
  return list;
}

// Serves both new and existing variables. CopyTemplateVariable passes an empty ID and gets a new
// row, while RenameTemplateVariable passes the present ID with a new name, so the row is
// overwritten and cross references by ID still hold.
com::Ptr<qv::I_AOTVariable> AOObjectServer::AddTVariableToDatabase(const std::string &Qvapp, const std::string &ID,
                                                                   const std::string &Name, const std::string &Value,
                                                                   const std::string &DataSourceString,
                                                                   const std::string &PresentationString,
                                                                   const std::string &Description) {
  // Whatever fails gives Nothing and no announcement: the callers then cross-reference only
  // what was stored.
  try {
    std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
    if (!connection) return nullptr;
    com::Ptr<AOTVariable> variable = com::make<AOTVariable>();
    // An ID of nothing but spaces counts as none and gets a new GUID. Any other ID is kept exactly
    // as given, untrimmed.
    const bool new_id = com::Trim(ID).empty();
    const VariableRow row{new_id ? Guids->NewGuid() : ID, Name, Value, DataSourceString, PresentationString,
                          Description};
    // The write comes before the announcement, so a failed write leaves through the catch and the
    // hub hears nothing.
    store_variable_row(*connection, row, new_id);
    // Taken from the row, because the ID parameter is blank when the GUID was made here.
    variable->put_ID(row.ID);
    variable->put_Name(Name);
    variable->put_Value(Value);
    variable->put_Description(Description);
    variable->get_Presentation()->SetFromText(PresentationString);
    variable->get_DataSource()->SetFromText(DataSourceString);
    variable->put_Qvapp(Qvapp);
    Announce(qv::AO_TVAR_UPDATED, com::Variant(variable->dispatch()));
    return variable;
  } catch (const com::Error &) {
    return nullptr;
  }
}

// Looks up by ID if one is given, else by name, and returns null when no row matches or the
// database does not open. Database errors and unreadable settings are not caught here but reach
// the caller. ReturnCopyName and AskNewVariableName take null to mean that a name is free.
com::Ptr<qv::I_AOTVariable> AOObjectServer::FindTVariable(const std::string &QvappDir, const std::string &TVariableID,
                                                          const std::string &TVariableName) {
  std::optional<ado::Connection> connection = OpenInstanceDatabase(QvappDir);
  if (!connection) return nullptr;
  const bool by_id = !com::Trim(TVariableID).empty();
  ado::Recordset rows;
  rows.Open(by_id ? "SELECT * FROM ClassTVariableDefinitions WHERE ID = ?"
                  : "SELECT * FROM ClassTVariableDefinitions WHERE TVariableName = ?",
            *connection, ado::adOpenForwardOnly, ado::adLockReadOnly,
            {com::Variant(by_id ? TVariableID : TVariableName)});
  if (rows.IsEOF()) return nullptr;
  const ado::FieldList row = rows.Fields();
  auto text = [&](const char *column) { return field_text(*Strings, row, column); };
  com::Ptr<AOTVariable> variable = com::make<AOTVariable>();
  variable->put_Name(text("TVariableName"));
  variable->put_ID(text("ID"));
  variable->put_Value(text("TVariableValue"));
  variable->put_Description(text("Description"));
  variable->get_DataSource()->SetFromText(text("DataSource"));
  variable->get_Presentation()->SetFromText(text("Presentation"));
  com::Ptr<qv::I_AOTVariable> found = variable;
  TakeConstantValue(found, QvappDir);
  found->put_Qvapp(QvappDir);
  return found;
}

// Tells whether any template refers to the variable. False also comes back when the database does
// not open, so it does not by itself prove the variable unused.
bool AOObjectServer::TVarUsed(const std::string &Qvapp, const std::string &VariableID,
                              const std::string &VariableName) {
  std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
  if (!connection) return false;
  ado::Recordset rows;
  if (!VariableID.empty()) {
    rows.Open("SELECT 1 FROM ClassTVariablesXREF WHERE TVariableID = ? LIMIT 1", *connection, ado::adOpenForwardOnly,
              ado::adLockReadOnly, {com::Variant(VariableID)});
  } else {
    // The cross references are matched by variable ID, so a name must first be joined to its
    // definition row.
    rows.Open(
        "SELECT 1 FROM ClassTVariableDefinitions AS d JOIN ClassTVariablesXREF AS x ON d.ID = x.TVariableID "
        "WHERE d.TVariableName = ? LIMIT 1",
        *connection, ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(VariableName)});
  }
  return !rows.IsEOF();
}

// Refuses built-in variables and those still in use, then deletes and announces. False covers
// refusal, an unknown name and a database error alike.
bool AOObjectServer::DeleteTVar(const std::string &Qvapp, const std::string &VariableID,
                                const std::string &VariableName) {
  bool deleted = false;
  try {
    std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
    if (!connection) return false;
    const bool by_id = !VariableID.empty();
    std::string id = VariableID;
    if (by_id) {
      if (is_reserved_variable(id) || TVarUsed(Qvapp, id, "")) return false;
    } else {
      if (TVarUsed(Qvapp, "", VariableName)) return false;
      ado::Recordset found;
      found.Open("SELECT ID FROM ClassTVariableDefinitions WHERE TVariableName = ?", *connection,
                 ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(VariableName)});
      if (found.IsEOF()) return false;
      // The ID is needed twice: for the built-in test below and for the announcement, which
      // carries the ID even when the caller gave a name.
      id = field_text(*Strings, found.Fields(), "ID");
      // The built-in variables stay, whichever way they are named.
      if (is_reserved_variable(id)) return false;
    }
    // The lookup above read only the first row of the name, but this deletes every row that has
    // it. If a second row of that name were built-in, the NOT IN list would keep it.
    ado::Command remove(*connection, by_id ? "DELETE FROM ClassTVariableDefinitions WHERE ID = ?"
                                           : "DELETE FROM ClassTVariableDefinitions WHERE TVariableName = ? "
                                             "AND ID NOT IN (?, ?)");
    remove.Append(com::Variant(by_id ? VariableID : VariableName));
    // Values bind in the order of the question marks: one by ID, three by name.
    if (!by_id) remove.Append(com::Variant(instance_number_variable_id)).Append(com::Variant(long_instance_number_variable_id));
    remove.Execute();
    // Set before announcing, so an error in Announce still reports the deletion that took place.
    deleted = true;
    Announce(qv::AO_TVAR_DELETED, com::Variant(com::Ptr<com::IDispatch>()), com::Variant(Qvapp), com::Variant(id));
  } catch (const com::Error &) {
  }
  return deleted;
}

}  // namespace templatelib
