// Renaming a template variable: its row gets the new name, and every reference to it in braces
// in the texts of the templates that use it is rewritten to the new name.
#include <string>
#include <vector>

#include "com/basic.h"
#include "com/prompt.h"
#include "model/AOObjectServer.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

// The texts of every template that may refer to variables, in the order they are rewritten.
struct TemplateText {
  std::string (qv::I_AOObject::*get)();
  void (qv::I_AOObject::*put)(const std::string &);
};
const TemplateText common_texts[] = {
    {&qv::I_AOObject::get_ClassClosedIcon, &qv::I_AOObject::put_ClassClosedIcon},
    {&qv::I_AOObject::get_ClassOpenedIcon, &qv::I_AOObject::put_ClassOpenedIcon},
    {&qv::I_AOObject::get_DefaultInstances, &qv::I_AOObject::put_DefaultInstances},
    {&qv::I_AOObject::get_Description, &qv::I_AOObject::put_Description},
    {&qv::I_AOObject::get_DisableValue, &qv::I_AOObject::put_DisableValue},
    {&qv::I_AOObject::get_DisableVariable, &qv::I_AOObject::put_DisableVariable},
    {&qv::I_AOObject::get_GroupDescription, &qv::I_AOObject::put_GroupDescription},
    {&qv::I_AOObject::get_InstanceBaseName, &qv::I_AOObject::put_InstanceBaseName},
    {&qv::I_AOObject::get_InstanceClosedIcon, &qv::I_AOObject::put_InstanceClosedIcon},
    {&qv::I_AOObject::get_InstanceDescription, &qv::I_AOObject::put_InstanceDescription},
    {&qv::I_AOObject::get_InstanceDisableFlagField, &qv::I_AOObject::put_InstanceDisableFlagField},
    {&qv::I_AOObject::get_InstanceKey, &qv::I_AOObject::put_InstanceKey},
    {&qv::I_AOObject::get_InstanceOpenedIcon, &qv::I_AOObject::put_InstanceOpenedIcon},
    {&qv::I_AOObject::get_ParameterString, &qv::I_AOObject::put_ParameterString},
};
// The properties of a kind that may refer to variables, in the order they are rewritten.
const std::vector<const char *> &kind_texts(int32_t kind) {
  static const std::vector<const char *> file{"FileRecordPath", "FileHeaderText", "InstanceText", "FileFooterText"};
  static const std::vector<const char *> record{"RecordFieldValues", "RecordFieldAttributes"};
  static const std::vector<const char *> none;
  return kind == qv::AOQorvFile ? file : kind == qv::AOQorvRecord ? record : none;
}

std::string reference(const std::string &name) {
  return (name.starts_with("{") ? "" : "{") + name + (name.ends_with("}") ? "" : "}");
}

// Whether a variable other than ID has name, compared as the database compares: in any case.
bool name_held_by_other(const ado::Connection &connection, const std::string &name, const std::string &id) {
  ado::Recordset rows;
  rows.Open("SELECT 1 FROM ClassTVariableDefinitions WHERE TVariableName = ? AND ID <> ? LIMIT 1", connection,
            ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(name), com::Variant(id)});
  return !rows.IsEOF();
}

std::vector<std::string> templates_using(const ado::Connection &connection, const std::string &variable_id) {
  ado::Recordset rows;
  rows.Open("SELECT ClassID FROM ClassTVariablesXREF WHERE TVariableID = ?", connection, ado::adOpenForwardOnly,
            ado::adLockReadOnly, {com::Variant(variable_id)});
  std::vector<std::string> ids;
  for (; !rows.IsEOF(); rows.MoveNext()) ids.push_back(com::CStr(rows.Fields().Item("ClassID").Value()));
  return ids;
}

}  // namespace

bool AOObjectServer::RenameTemplateVariable(const std::string &Qvapp, const std::string &TVariableID,
                                            const std::string &NewName) {
  std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
  if (!connection) return false;
  com::Ptr<qv::I_AOTVariable> variable = FindTVariable(Qvapp, TVariableID, "");
  if (!variable) return false;
  std::string problem;
  if (!variable->ValidName(NewName, problem)) {
    com::prompt::msgbox(problem, com::prompt::ok_only | com::prompt::icon_exclamation);
    return false;
  }
  // Two variables of one name would leave a template using both with only one of them.
  if (name_held_by_other(*connection, NewName, variable->get_ID())) {
    com::prompt::msgbox(library_text(1053, NewName), com::prompt::ok_only | com::prompt::icon_exclamation);
    return false;
  }
  const std::string old_reference = reference(variable->get_Name());
  com::Ptr<qv::I_AOTVariable> renamed =
      AddTVariableToDatabase(Qvapp, variable->get_ID(), NewName, variable->get_Value(),
                             variable->get_DataSource()->get_TextForm(), variable->get_Presentation()->get_TextForm(),
                             variable->get_Description());
  if (!renamed) return false;
  const std::string new_reference = reference(NewName);
  bool all_rewritten = true;
  for (const std::string &class_id : templates_using(*connection, renamed->get_ID())) {
    std::string no_name;
    com::Ptr<qv::I_AOObject> user = GetAOObject(Qvapp, class_id, no_name);
    if (!user) continue;  // a cross reference left by a template that is gone
    if (!UpdateObject(RenameVariableInObject(user, old_reference, new_reference))) all_rewritten = false;
  }
  return all_rewritten;
}

com::Ptr<qv::I_AOObject> &AOObjectServer::RenameVariableInObject(com::Ptr<qv::I_AOObject> &AO,
                                                                 const std::string &OldName,
                                                                 const std::string &NewName) {
  const std::string old_reference = reference(OldName);
  const std::string new_reference = reference(NewName);
  auto rewritten = [&](const std::string &text) { return Strings->ReplaceAll(text, old_reference, new_reference); };
  qv::I_AOObject &ao = *AO;
  for (const TemplateText &text : common_texts) (ao.*text.put)(rewritten((ao.*text.get)()));
  com::Ptr<qv::I_AOProperties> properties = AO->get_Properties();
  for (const char *name : kind_texts(AO->get_ObjectType())) {
    com::Ptr<qv::I_AOProperty> property;
    try {
      property = properties->get_Item(com::Variant(name));
    } catch (const com::Error &) {
      continue;  // a template made in memory without the property
    }
    if (property) property->put_Value(rewritten(property->get_Value()));
  }
  return AO;
}

}  // namespace templatelib
