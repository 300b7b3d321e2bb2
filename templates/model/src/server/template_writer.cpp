// Storing a template: its definition row, its page file renamed with it, its folder link, its
// variables (template_cross_references.cpp) and its record or file properties, then the
// template read back and announced.
#include <string>
#include <utility>
#include <vector>

#include "ado/command.h"
#include "com/basic.h"
#include "model/AOObject.h"
#include "model/AOObjectServer.h"
#include "server/property_tables.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The nineteen columns of the definition row in the table's order, each with its value.
std::vector<std::pair<const char *, com::Variant>> definition_row(qv::I_AOObject &ao) {
  return {{"ID", com::Variant(ao.get_ID())},
          {"ObjectName", com::Variant(ao.get_ClassName())},
          {"Description", com::Variant(ao.get_Description())},
          {"ObjectType", com::Variant(ao.get_ObjectType())},
          {"DefaultNumberofInstances", com::Variant(ao.get_DefaultInstances())},
          {"InstanceBaseName", com::Variant(ao.get_InstanceBaseName())},
          {"InstanceDescription", com::Variant(ao.get_InstanceDescription())},
          {"InstanceKey", com::Variant(ao.get_InstanceKey())},
          {"InstanceDisableFlagField", com::Variant(ao.get_InstanceDisableFlagField())},
          {"GroupDescription", com::Variant(ao.get_GroupDescription())},
          {"ClassClosedIcon", com::Variant(ao.get_ClassClosedIcon())},
          {"ClassOpenedIcon", com::Variant(ao.get_ClassOpenedIcon())},
          {"InstanceClosedIcon", com::Variant(ao.get_InstanceClosedIcon())},
          {"InstanceOpenedIcon", com::Variant(ao.get_InstanceOpenedIcon())},
          {"ParameterString", com::Variant(ao.get_ParameterString())},
          {"DisableValue", com::Variant(ao.get_DisableValue())},
          {"DisableVariable", com::Variant(ao.get_DisableVariable())},
          {"IAddressMultiplier", com::Variant(ao.get_IAddressMultiplier())},
          {"IAddressOffset", com::Variant(ao.get_IAddressOffset())}};
}

// Over the row of the template's ID when it exists, else as a new row.
void write_definition_row(const ado::Connection &connection, qv::I_AOObject &ao, bool existing) {
  const auto row = definition_row(ao);
  std::string columns, assignments;
  for (const auto &[column, value] : row) {
    columns += (columns.empty() ? "" : ", ") + std::string(column);
    assignments += (assignments.empty() ? "" : ", ") + std::string(column) + " = ?";
  }
  ado::Command write(connection, existing ? "UPDATE ClassDefinitions SET " + assignments + " WHERE ID = ?"
                                          : "INSERT INTO ClassDefinitions (" + columns + ") VALUES (" +
                                                ado::Placeholders(row.size()) + ")");
  for (const auto &[column, value] : row) write.Append(value);
  if (existing) write.Append(com::Variant(ao.get_ID()));
  write.Execute();
}

// Each property in the column of its name (a name that is no column fails, and no row is
// written), then the template's ID, over the template's row or as a new one.
void write_property_row(const ado::Connection &connection, const char *table, qv::I_AOObject &ao, bool existing) {
  const com::Variant id(ao.get_ID());
  ado::Recordset row;
  if (existing) row.OpenTable(table, connection, ado::adOpenKeyset, ado::adLockPessimistic, "ID = ?", {id});
  if (!existing || row.IsEOF()) {
    if (row.IsOpen()) row.Close();
    // The table only to add to: no row is read.
    row.OpenTable(table, connection, ado::adOpenKeyset, ado::adLockPessimistic, "0");
    row.AddNew();
  }
  const com::Ptr<qv::I_AOProperties> properties = ao.get_Properties();
  for (int32_t i = 1; i <= properties->get_Count(); ++i) {
    const com::Ptr<qv::I_AOProperty> property = properties->get_Item(com::Variant(i));
    row.Fields().Item(property->get_Name()).SetValue(com::Variant(property->get_Value()));
  }
  row.Fields().Item("ID").SetValue(id);
  row.Update();
  row.Close();
}

}  // namespace

void AOObjectServer::RenamePropertyPage(const std::string &Qvapp, const std::string &OldName,
                                        const std::string &NewPage) {
  // Both names are plain file names in the page directory, or there is no rename.
  const std::string old_page = PropertyPagePath(Qvapp, nullptr, OldName);
  if (old_page.empty() || NewPage.empty() || !Files->FileExists(old_page)) return;
  try {
    if (com::StrComp(old_page, NewPage, com::Compare::text) == 0) {
      // Names match in any case, so a change of case goes by way of a name of its own.
      const std::string step = NewPage + ".renaming";
      Files->RenameFile(old_page, step);
      try {
        Files->RenameFile(step, NewPage);
      } catch (const com::Error &) {
        Files->RenameFile(step, old_page);
      }
    } else {
      Files->RenameFile(old_page, NewPage);
    }
  } catch (const com::Error &) {
    // A page already there under the new name, or a locked one, stays as it is.
  }
}

com::Ptr<qv::I_AOObject> AOObjectServer::UpdateObject(com::Ptr<qv::I_AOObject> &AO) {
  try {
    if (!AO || com::Trim(AO->get_ClassName()).empty() || com::Trim(AO->get_ID()).empty()) return nullptr;
    const std::string qvapp = AO->get_Qvapp();
    std::optional<ado::Connection> connection = OpenInstanceDatabase(qvapp);
    if (!connection) return nullptr;
    const std::string id = AO->get_ID();
    const bool existing = ClassExists(qvapp, id);

    if (existing) {
      ado::Recordset stored;
      stored.Open("SELECT ObjectName FROM ClassDefinitions WHERE ID = ?", *connection, ado::adOpenForwardOnly,
                  ado::adLockReadOnly, {com::Variant(id)});
      const std::string stored_name = stored.IsEOF() ? "" : Strings->ToText(stored.Fields().Item(0).Value());
      stored.Close();
      const std::string page = PropertyPagePath(qvapp, AO, "");
      if (stored_name != AO->get_ClassName()) RenamePropertyPage(qvapp, stored_name, page);
      if (Files->FileExists(page)) {
        if (auto *object = dynamic_cast<AOObject *>(AO.get())) object->SetHTMLPropertyPage(page);
      }
    }
    write_definition_row(*connection, *AO, existing);

    const char *folder = FolderOfKind(AO->get_ObjectType());
    AddChildObject(qvapp, template_root, folder != nullptr ? folder : "", "", id, "");
    StoreTemplateVariables(AO, existing);
    if (const char *table = property_table(AO->get_ObjectType())) {
      write_property_row(*connection, table, *AO, existing);
    }

    std::string no_name;
    com::Ptr<qv::I_AOObject> stored = GetAOObject(qvapp, id, no_name);
    if (!stored) return nullptr;
    // The hub may hand back another object; anything but a template is a failure.
    const com::Variant announced = Announce(qv::AO_TEMPLATE_STORED, com::Variant(stored));
    if (!announced.is_object()) return nullptr;
    return com::query<qv::I_AOObject>(announced.object());
  } catch (const com::Error &) {
    return nullptr;
  }
}

}  // namespace templatelib
