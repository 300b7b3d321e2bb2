// Modifying instances: the values a client leaves waiting in an instance's variable values are
// stored in the instance database before the instances are generated again from them.
#include <optional>
#include <string>

#include "ado/recordset.h"
#include "com/error.h"
#include "model/AOObjectServer.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The entry of that variable when it has a value waiting; Nothing otherwise.
com::Ptr<qv::I_AOTVarInstance> waiting_entry(qv::I_AOTVarInstances &values, const std::string &BaseID) {
  try {
    const com::Ptr<qv::I_AOTVarInstance> entry = values.get_Item(com::Variant(BaseID));
    return entry && entry->get_NewValue() != no_value_marker ? entry : nullptr;
  } catch (const com::Error &) {
    return nullptr;
  }
}

}  // namespace

bool AOObjectServer::UpdateTVariableValues(const com::Ptr<qv::I_IObject> &Obj, const com::Ptr<qv::I_Instance> &Ins) {
  bool stored = false;
  try {
    std::optional<ado::Connection> connection = Connections.find(Obj->get_Qvapp());
    if (!connection) return false;
    const com::Ptr<qv::I_AOTVarInstances> values = Ins->get_TemplateVariableInstances();
    if (!values) return false;
    ado::Recordset rows;
    rows.OpenTable("TVariableValues", *connection, ado::adOpenDynamic, ado::adLockPessimistic,
                   "InstanceID = ? AND InstanceNumber = ?",
                   {com::Variant(Obj->get_InstanceID()), com::Variant(Ins->get_InstanceNumber())});
    for (; !rows.IsEOF(); rows.MoveNext()) {
      try {
        ado::FieldList fields = rows.Fields();
        const com::Ptr<qv::I_AOTVarInstance> entry =
            waiting_entry(*values, Strings->ToText(fields.Item("TVariableBaseID").Value()));
        if (!entry) continue;
        const std::string value = entry->get_NewValue();
        fields.Item("TVariableValue").SetValue(com::Variant(value));
        rows.Update();
        // Only a value that is stored stops waiting, so that a row that could not be written is
        // tried again by the next modification.
        entry->put_Value(value);
        entry->put_NewValue(std::string(no_value_marker));
        stored = true;
      } catch (const com::Error &) {
        rows.CancelUpdate();
      }
    }
    rows.Close();
  } catch (const com::Error &) {
    // Nothing more is stored; what was stored stays.
  }
  return stored;
}

}  // namespace templatelib
