// Which template uses which variable: the cross references of ClassTVariablesXREF that storing a
// template makes and prunes, and the variables it stores on the way.
#include <string>
#include <vector>

#include "ado/command.h"
#include "com/basic.h"
#include "model/AOObjectServer.h"
#include "model/AOTVariable.h"

namespace templatelib {

void AOObjectServer::StoreTemplateVariables(const com::Ptr<qv::I_AOObject> &AO, bool existed) {
  const std::string qvapp = AO->get_Qvapp();
  const std::string class_id = AO->get_ID();
  const com::Ptr<qv::I_AOTVariables> variables = AO->get_Variables();
  std::vector<std::string> used;
  for (int32_t i = 1; i <= variables->get_Count(); ++i) {
    const com::Ptr<qv::I_AOTVariable> variable = variables->get_Item(com::Variant(i));
    std::string id = variable->get_ID();
    if (com::Trim(id).empty()) {
      // Made by the client and never stored: the stored one of its name, or stored now as it
      // stands (its settings objects as they are, edits of its property list not written in).
      if (com::Ptr<qv::I_AOTVariable> found = FindTVariable(qvapp, "", variable->get_Name())) {
        id = found->get_ID();
      } else {
        com::Ptr<qv::I_AOTVariable> stored = AddTVariableToDatabase(
            qvapp, id, variable->get_Name(), variable->get_Value(), variable->get_DataSource()->get_TextForm(),
            variable->get_Presentation()->get_TextForm(), variable->get_Description());
        if (!stored) com::raise(com::err::object_not_set, "AOObjectServer::StoreTemplateVariables");
        id = stored->get_ID();
      }
    }
    AddTVariableXREF(qvapp, class_id, id);
    used.push_back(id);
  }
  if (existed) PruneTVariableXREF(qvapp, class_id, used);
}

void AOObjectServer::AddTVariableXREF(const std::string &Qvapp, const std::string &ClassID,
                                      const std::string &TVariableID) {
  try {
    std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
    if (!connection) return;
    // One row per pair: the table refuses a repeated one, and that is all.
    ado::Command(*connection, "INSERT INTO ClassTVariablesXREF (ClassID, TVariableID) VALUES (?, ?)")
        .Append(com::Variant(ClassID))
        .Append(com::Variant(TVariableID))
        .Execute();
  } catch (const com::Error &) {
  }
}

void AOObjectServer::PruneTVariableXREF(const std::string &Qvapp, const std::string &ClassID,
                                        const std::vector<std::string> &IDs) {
  try {
    std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
    if (!connection) return;
    ado::Command prune(*connection,
                       IDs.empty() ? std::string("DELETE FROM ClassTVariablesXREF WHERE ClassID = ?")
                                   : "DELETE FROM ClassTVariablesXREF WHERE ClassID = ? AND TVariableID NOT IN (" +
                                         ado::Placeholders(IDs.size()) + ")");
    prune.Append(com::Variant(ClassID));
    for (const std::string &id : IDs) prune.Append(com::Variant(id));
    prune.Execute();
  } catch (const com::Error &) {
  }
}

}  // namespace templatelib
