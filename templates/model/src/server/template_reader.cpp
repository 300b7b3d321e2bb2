// Stored templates read back into AOObject: by ID or name from an application's instance
// database, or from a row of another database that is being imported; and the path of a
// template's property page.
#include <string>
#include <string_view>

#include "com/basic.h"
#include "model/AOObject.h"
#include "model/AOObjectServer.h"
#include "server/property_tables.h"
#include "server/variable_rows.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// Whether name can stand as a file name in the page directory and nowhere else. Template names
// come from import files and copies as well as from the checked forms, and their pages are
// read, renamed, copied over, written and deleted by that name.
bool plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

com::Ptr<qv::I_AOObject> AOObjectServer::GetAOObject(const std::string &Qvapp, const std::string &ID,
                                                     std::string &Name) {
  if (ID == template_root) return nullptr;
  std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
  if (!connection) return nullptr;
  const bool by_id = !com::Trim(ID).empty();
  ado::Recordset rows;
  rows.Open(by_id ? "SELECT * FROM ClassDefinitions WHERE ID = ?" : "SELECT * FROM ClassDefinitions WHERE ObjectName = ?",
            *connection, ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(by_id ? ID : Name)});
  if (rows.IsEOF()) return nullptr;
  std::optional<ado::Connection> cached;
  return LoadAOObject(Qvapp, rows, cached);
}

com::Ptr<qv::I_AOObject> AOObjectServer::LoadAOObject(const std::string &Qvapp, ado::Recordset &rows,
                                                      std::optional<ado::Connection> &connection) {
  if (!connection) connection = OpenInstanceDatabase(Qvapp);
  if (!connection || rows.IsEOF()) return nullptr;
  const ado::FieldList row = rows.Fields();
  auto text = [&](const char *column) { return field_text(*Strings, row, column); };
  // A number column: the number its text starts with, rounded as Basic rounds.
  auto number = [&](const char *column) { return com::CLng(com::Variant(com::Val(text(column)))); };

  com::Ptr<AOObject> ao = com::make<AOObject>();
  ao->put_ClassName(text("ObjectName"));
  ao->put_DefaultInstances(text("DefaultNumberofInstances"));
  ao->put_ID(text("ID"));
  ao->put_ObjectType(com::CLng(com::Variant(text("ObjectType"))));
  ao->put_Description(text("Description"));
  ao->put_Qvapp(Qvapp);
  ao->put_InstanceDescription(text("InstanceDescription"));
  ao->put_InstanceBaseName(text("InstanceBaseName"));
  ao->put_InstanceKey(text("InstanceKey"));
  ao->put_InstanceDisableFlagField(text("InstanceDisableFlagField"));
  ao->put_GroupDescription(text("GroupDescription"));
  ao->put_ClassClosedIcon(text("ClassClosedIcon"));
  ao->put_ClassOpenedIcon(text("ClassOpenedIcon"));
  ao->put_InstanceClosedIcon(text("InstanceClosedIcon"));
  ao->put_InstanceOpenedIcon(text("InstanceOpenedIcon"));
  ao->put_ParameterString(text("ParameterString"));
  ao->put_DisableValue(text("DisableValue"));
  ao->put_DisableVariable(text("DisableVariable"));
  ao->put_IAddressMultiplier(number("IAddressMultiplier"));
  ao->put_IAddressOffset(number("IAddressOffset"));
  const com::Variant id(ao->get_ID());

  // In the order the template's cross references were stored, which is the order its writer
  // gave its variables.
  ado::Recordset variables;
  variables.Open(
      "SELECT d.* FROM ClassTVariablesXREF AS x JOIN ClassTVariableDefinitions AS d ON d.ID = x.TVariableID "
      "WHERE x.ClassID = ? ORDER BY x.rowid",
      *connection, ado::adOpenForwardOnly, ado::adLockReadOnly, {id});
  for (; !variables.IsEOF(); variables.MoveNext()) {
    const ado::FieldList variable = variables.Fields();
    auto variable_text = [&](const char *column) { return field_text(*Strings, variable, column); };
    DataSourceScratch->SetFromText(variable_text("DataSource"));
    PresentationScratch->SetFromText(variable_text("Presentation"));
    ao->get_Variables()->Add(variable_text("TVariableName"), com::Variant(variable_text("ID")),
                             com::Variant(variable_text("TVariableValue")), DataSourceScratch, PresentationScratch,
                             variable_text("Description"));
  }
  variables.Close();

  if (const char *table = property_table(ao->get_ObjectType())) {
    ado::Recordset properties;
    properties.Open(std::string("SELECT * FROM ") + table + " WHERE ID = ?", *connection, ado::adOpenForwardOnly,
                    ado::adLockReadOnly, {id});
    for (; !properties.IsEOF(); properties.MoveNext()) {
      const ado::FieldList columns = properties.Fields();
      for (int32_t i = 0; i < columns.Count(); ++i) {
        const ado::Field column = columns.Item(i);
        const std::string name = column.Name();
        if (name != "ID") ao->get_Properties()->Add(name, Strings->ToText(column.Value()));
      }
    }
    properties.Close();
  }

  const std::string page = PropertyPagePath(ao->get_Qvapp(), ao, "");
  ao->SetHTMLPropertyPage(Files->FileExists(page) ? page : "");
  return ao;
}

std::string AOObjectServer::PropertyPagePath(const std::string &Qvapp, const com::Ptr<qv::I_AOObject> &ao,
                                             const std::string &Name) {
  const std::string name = ao ? ao->get_ClassName() : Name;
  const std::string directory = Files->NormalisePath(Qvapp);
  // Without a directory the page would lie at the root of the file system.
  if (com::Trim(directory).empty() || !plain_file_name(name)) return "";
  return directory + "\\AppObj\\" + name + ".htm";
}

}  // namespace templatelib
