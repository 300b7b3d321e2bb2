// Exporting templates into a database of the instance database's layout, which travels to other
// applications: a template with its definition, relationship and property rows, its variables
// without their values and its property page; a container with every template of its inner
// trees.
#include <optional>
#include <string>

#include "ado/command.h"
#include "ado/connection_string.h"
#include "ado/recordset.h"
#include "com/basic.h"
#include "model/AOObjectServer.h"
#include "server/property_tables.h"

namespace templatelib {
namespace {

constexpr int32_t query_data_source = 4;

// Each value of the source row as text into the target row's column of the same name; a column
// the target lacks or whose type refuses the text (a Null of a number column arrives as "") is
// left as the new row has it.
void copy_columns(qv::IStringProcessing &strings, const ado::FieldList &source, ado::Recordset &target) {
  for (int32_t i = 0; i < source.Count(); ++i) {
    const ado::Field column = source.Item(i);
    try {
      target.Fields().Item(column.Name()).SetValue(com::Variant(strings.ToText(column.Value())));
    } catch (const com::Error &) {
    }
  }
}

// Fills a new or current row of rows and saves it; a refusal cancels the edit, so that the
// database's write lock goes with it, and reaches the caller.
template <class Fill>
void save_row(ado::Recordset &rows, Fill fill) {
  try {
    fill();
    rows.Update();
  } catch (const com::Error &) {
    if (rows.EditMode() != ado::adEditNone) rows.CancelUpdate();
    throw;
  }
}

// Runs a write whose failure, a repeated row above all, leaves the export going.
template <class Write>
void offered(Write write) {
  try {
    write();
  } catch (const com::Error &) {
  }
}

// Adds a copy of every row of table that filter selects in the source to the export database.
// A row the export database has already is refused by its keys and passed over.
void copy_rows(qv::IStringProcessing &strings, const ado::Connection &source, const ado::Connection &target,
               const char *table, const std::string &filter, const com::Variant &id) {
  ado::Recordset rows;
  rows.OpenTable(table, source, ado::adOpenForwardOnly, ado::adLockReadOnly, filter, {id});
  ado::Recordset added;
  added.OpenTable(table, target, ado::adOpenKeyset, ado::adLockPessimistic, "0");
  for (; !rows.IsEOF(); rows.MoveNext()) {
    try {
      save_row(added, [&] {
        added.AddNew();
        copy_columns(strings, rows.Fields(), added);
      });
    } catch (const com::Error &) {
      if (!ado::IsUniqueKeyRefusal(target)) throw;
    }
  }
  added.Close();
  rows.Close();
}

}  // namespace

void AOObjectServer::ExportApplicationObject(const std::string &Qvapp, const std::string &ClassName,
                                             const std::string &ClassID, const std::string &AccessDatabaseFilePath) {
  std::optional<ado::Connection> export_database = ChooseExportDatabase(AccessDatabaseFilePath);
  if (!export_database) return;
  try {
    std::string name = ClassName;
    com::Ptr<qv::I_AOObject> ao = GetAOObject(Qvapp, ClassID, name);
    if (ao) {
      ExportObjectRows(ao, *export_database);
      bool all = false;
      com::Variant no_list = com::Variant::missing();
      com::Variant descendants = ReturnDescendentIDs(ao, all, no_list);
      const com::Array &list = descendants.array();
      for (int32_t k = 1; k <= list.ubound(2); ++k) {
        std::string no_name;
        com::Ptr<qv::I_AOObject> descendant = GetAOObject(Qvapp, com::CStr(list.get({1, k})), no_name);
        if (descendant) ExportObjectRows(descendant, *export_database);
      }
    }
  } catch (const com::Error &) {
    // The rows written before stay.
  }
  try {
    export_database->Close();
  } catch (const com::Error &) {
  }
}

std::optional<ado::Connection> AOObjectServer::ChooseExportDatabase(const std::string &path) {
  try {
    std::string file = path;
    if (file.empty()) file = Files->ChooseFile("", "mdb", "Select Export Access Database", ParentHWnd, 0);
    if (com::Trim(file).empty()) return std::nullopt;
    if (!Files->FileExists(file)) CopyBlankInstanceDatabase(file);
    // Opened by its path alone: a name the user typed adds no attribute to a connection.
    ado::Connection connection;
    connection.Open(file);
    return connection;
  } catch (const com::Error &) {
    return std::nullopt;
  }
}

void AOObjectServer::ExportObjectRows(com::Ptr<qv::I_AOObject> &T, ado::Connection &E) {
  std::optional<ado::Connection> source = OpenInstanceDatabase(T->get_Qvapp());
  if (!source) return;
  const com::Variant id(T->get_ID());

  ado::Recordset present;
  present.Open("SELECT ID FROM ClassDefinitions WHERE ID = ?", E, ado::adOpenForwardOnly, ado::adLockReadOnly, {id});
  const bool written_now = present.IsEOF();
  present.Close();
  if (written_now) {
    ado::Recordset definition;
    definition.OpenTable("ClassDefinitions", *source, ado::adOpenForwardOnly, ado::adLockReadOnly, "ID = ?", {id});
    ado::Recordset added;
    added.OpenTable("ClassDefinitions", E, ado::adOpenKeyset, ado::adLockPessimistic, "0");
    offered([&] {
      save_row(added, [&] {
        added.AddNew();
        if (!definition.IsEOF()) copy_columns(*Strings, definition.Fields(), added);
      });
    });
    added.Close();
    definition.Close();

    if (T->IsContainer()) copy_rows(*Strings, *source, E, "ClassRelationships", "ContainerID = ?", id);
    if (const char *table = property_table(T->get_ObjectType())) copy_rows(*Strings, *source, E, table, "ID = ?", id);
  }

  const com::Ptr<qv::I_AOTVariables> variables = T->get_Variables();
  const int32_t count = variables->get_Count();
  for (int32_t i = 1; written_now && i <= count; ++i) {
    const std::string variable_id = variables->get_Item(com::Variant(i))->get_ID();
    offered([&] {
      ado::Command(E, "INSERT INTO ClassTVariablesXREF (ClassID, TVariableID) VALUES (?, ?)")
          .Append(id)
          .Append(com::Variant(variable_id))
          .Execute();
    });
  }

  ado::Recordset definitions;
  try {
    definitions.OpenTable("ClassTVariableDefinitions", E, ado::adOpenKeyset, ado::adLockPessimistic, "0");
  } catch (const com::Error &) {
    if (written_now) return;
    throw;
  }
  for (int32_t i = 1; i <= count; ++i) {
    const com::Ptr<qv::I_AOTVariable> variable = variables->get_Item(com::Variant(i));
    offered([&] {
      save_row(definitions, [&] {
        std::string data_source = variable->get_DataSource()->get_TextForm();
        // A query's connection string may carry a password, which must not travel in the
        // file.
        if (variable->get_DataSource()->get_Kind() == query_data_source) {
          DataSourceScratch->SetFromText(data_source);
          DataSourceScratch->put_FileName(ado::ConnectionStringWithoutPasswords(DataSourceScratch->get_FileName()));
          data_source = DataSourceScratch->get_TextForm();
        }
        definitions.AddNew();
        definitions.Fields().Item("ID").SetValue(com::Variant(variable->get_ID()));
        definitions.Fields().Item("TVariableName").SetValue(com::Variant(variable->get_Name()));
        definitions.Fields().Item("DataSource").SetValue(com::Variant(data_source));
        definitions.Fields().Item("Presentation").SetValue(com::Variant(variable->get_Presentation()->get_TextForm()));
        definitions.Fields().Item("Description").SetValue(com::Variant(variable->get_Description()));
      });
    });
  }
  definitions.Close();

  offered([&] {
    const std::string page = PropertyPagePath(T->get_Qvapp(), T, "");
    if (!Files->FileExists(page)) {
      ado::Command(E, "DELETE FROM ClassWebPages WHERE ClassID = ?").Append(id).Execute();
      return;
    }
    const std::string text = Files->ReadTextFile(page);
    ado::Recordset pages;
    pages.OpenTable("ClassWebPages", E, ado::adOpenKeyset, ado::adLockPessimistic, "ClassID = ?", {id});
    save_row(pages, [&] {
      if (pages.IsEOF()) pages.AddNew();
      pages.Fields().Item("ClassID").SetValue(id);
      pages.Fields().Item("ClassName").SetValue(com::Variant(T->get_ClassName()));
      pages.Fields().Item("WebPageText").SetValue(com::Variant(text));
    });
    pages.Close();
  });
}

}  // namespace templatelib
