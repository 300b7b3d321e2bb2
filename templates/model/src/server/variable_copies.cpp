// Copies of template variables, within an application or into another, and the copy-name rule
// that names copied variables and templates: the given name when it is free, else the first
// free "CopyOf" form.
#include <string>

#include "com/basic.h"
#include "model/AOObjectServer.h"

namespace templatelib {
namespace {

// Names of a copy: "CopyOf" and the name cut to 26 characters in all, then numbered from 2.
constexpr int32_t last_copy_candidate = 999;
constexpr size_t copy_stem_length = 26;

std::string copy_candidate(const std::string &name, int32_t n) {
  const std::string stem = ("CopyOf" + name).substr(0, copy_stem_length);
  return n == 1 ? stem : stem + std::to_string(n);
}

// Whether a row of table has text as column (compared as the database compares: in any case).
bool name_taken(const ado::Connection &connection, const char *table, const char *column, const std::string &text) {
  ado::Recordset rows;
  rows.Open(std::string("SELECT 1 FROM ") + table + " WHERE " + column + " = ? LIMIT 1", connection,
            ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(text)});
  return !rows.IsEOF();
}

}  // namespace

std::string AOObjectServer::ReturnCopyName(const std::string &Qvapp, const com::Ptr<qv::I_AOTVariable> &TV,
                                           const com::Ptr<qv::I_AOObject> &AO) {
  std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
  if (!connection) return "";
  std::string name;
  const char *table = "ClassTVariableDefinitions";
  const char *column = "TVariableName";
  if (TV) {
    name = TV->get_Name();
    if (!FindTVariable(Qvapp, "", name)) return name;
  } else if (AO) {
    name = AO->get_ClassName();
    std::string found_name = name;
    if (!GetAOObject(Qvapp, "", found_name)) return name;
    table = "ClassDefinitions";
    column = "ObjectName";
  } else {
    return "";
  }
  for (int32_t n = 1; n <= last_copy_candidate; ++n) {
    const std::string candidate = copy_candidate(name, n);
    if (!name_taken(*connection, table, column, candidate)) return candidate;
  }
  return "";
}

com::Ptr<qv::I_AOTVariable> AOObjectServer::CopyTemplateVariable(const std::string &SourceQvapp,
                                                                 const std::string &TVariableID,
                                                                 const std::string &TVariableName,
                                                                 const std::string &DestinationName,
                                                                 const std::string &DestinationQvapp) {
  const bool by_id = !com::Trim(TVariableID).empty();
  com::Ptr<qv::I_AOTVariable> source = FindTVariable(SourceQvapp, by_id ? TVariableID : "", by_id ? "" : TVariableName);
  if (!source) return nullptr;
  const std::string destination = DestinationQvapp.empty() ? SourceQvapp : DestinationQvapp;
  std::string name = DestinationName;
  if (!com::Trim(name).empty() && FindTVariable(destination, "", name)) name.clear();
  if (com::Trim(name).empty()) name = ReturnCopyName(destination, source, nullptr);
  if (name.empty()) return nullptr;
  return AddTVariableToDatabase(destination, "", name, source->get_Value(), source->get_DataSource()->get_TextForm(),
                                source->get_Presentation()->get_TextForm(), source->get_Description());
}

}  // namespace templatelib
