// Modifying instances: the values a client leaves waiting in an instance's variable values are
// stored in the instance database, and the instances generated again from them.
#include <optional>
#include <string>

#include "ado/recordset.h"
#include "com/error.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "server/operation_steps.h"
#include "templatelib/ao_constants.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

// The entry of that variable when it has a value waiting; Nothing otherwise.
com::Ptr<qv::I_AOTVarInstance> waiting_entry(qv::I_AOTVarInstances &values, const std::string &BaseID) {
  // A BaseID the collection refuses counts as one with nothing waiting, so UpdateTVariableValues
  // skips that row instead of ending its pass over the others.
  try {
    const com::Ptr<qv::I_AOTVarInstance> entry = values.get_Item(com::Variant(BaseID));
    // Waiting is told by the marker alone: UpdateTVariableValues puts the marker back once a value
    // is stored, and from then on the entry is passed over here.
    return entry && entry->get_NewValue() != no_value_marker ? entry : nullptr;
  } catch (const com::Error &) {
    return nullptr;
  }
}

// Whether one of the instance's variable values has a value waiting.
bool value_waiting(const com::Ptr<qv::I_Instance> &Ins) {
  // An instance without a collection has nothing waiting. The entries count from 1. Errors are not
  // caught here: ModifyIObject passes them on to its caller, while ModifyIObjectInstance goes on
  // as if nothing were waiting.
  const com::Ptr<qv::I_AOTVarInstances> values = Ins->get_TemplateVariableInstances();
  for (int32_t i = 1; values && i <= values->get_Count(); ++i) {
    if (values->get_Item(com::Variant(i))->get_NewValue() != no_value_marker) return true;
  }
  return false;
}

}  // namespace

// Goes through the stored rows, not the entries, so a waiting value without a row of its own is
// not added and goes on waiting. True means that at least one row was written; false also covers a
// database that is not open and a failure before the first write.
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
        // Drops the half-made edit before the loop moves on, because ADO would otherwise try to
        // write a pending edit when the cursor leaves the row.
        rows.CancelUpdate();
      }
    }
    rows.Close();
  } catch (const com::Error &) {
    // Nothing more is stored; what was stored stays.
  }
  return stored;
}

// Stores the waiting values of all instances first and then regenerates the object once. The
// answer is the InstanceID when at least one value was stored, otherwise an empty text. Errors
// outside the guarded steps reach the caller, but only after the action has been ended.
std::string AOObjectServer::ModifyIObject(com::Ptr<qv::I_IObject> &AOIObj, bool &ProvideFeedback) {
  std::string result;
  BeginServerAction();
  com::Ptr<AOIObject> above;
  // The end of the action, which no failure of its own keeps from running to its end.
  auto end = [&] {
    // Each step is guarded on its own, so a tree that fails to release still lets the action and
    // its feedback end.
    if (above) passing_over([&] { above->ReleaseTree(); });
    passing_over([&] { EndServerAction(); });
    passing_over([&] { RaiseEndFeedBack(); });
  };
  try {
    if (ProvideFeedback) {
      int32_t action = qv::AOSA_Update;
      RaiseBeginFeedBack(action);
    }
    // Asked before any value is touched: a refusal leaves the waiting values as they were and is
    // reported through SetLastError, not raised.
    if (!RaiseProvideFeedback(library_text(1010, AOIObj->get_InstanceBaseName()))) {
      SetLastError(999, library_text(1011), "");
      end();
      return result;
    }
    // Kept apart because they decide different things: if values wait but no row can be written,
    // the object is still regenerated, yet the answer stays empty.
    bool waiting = false, stored = false;
    for (int32_t i = 1; i <= AOIObj->get_Instances()->get_Count(); ++i) {
      const com::Ptr<qv::I_Instance> Ins = AOIObj->get_Instances()->get_Item(com::Variant(i));
      if (!value_waiting(Ins)) continue;
      waiting = true;
      // The call stands to the left of the ||, so it runs for each waiting instance. The other way
      // round, the first success would keep the later instances from being stored.
      stored = UpdateTVariableValues(AOIObj, Ins) || stored;
    }
    if (waiting) {
      if (stored) result = AOIObj->get_InstanceID();
      // BuildAOIObject hands this same GeneratedValues to the nodes of the chain, so it is emptied
      // before the refresh and again after it, to keep values of one run out of another.
      GeneratedValues->Reset();
      ClearLastError();
      above = BuildAOIObject(2, AOIObj->get_Qvapp(), AOIObj->get_InstanceID());
      if (above) RefreshInstantiatedObject(AOIObj, above, false);
      GeneratedValues->Reset();
    }
  } catch (const com::Error &) {
    end();
    throw;
  }
  end();
  return result;
}

// Does for one instance what ModifyIObject does for all, but guards nearly every step by itself: a
// failing step is passed over and the next still runs, so a failed store does not prevent the
// refresh.
std::string AOObjectServer::ModifyIObjectInstance(com::Ptr<qv::I_IObject> &AOIObj, com::Ptr<qv::I_Instance> &Ins,
                                                  int32_t &InstanceNumber, std::string &InstanceKey,
                                                  bool &ProvideFeedback) {
  std::string result;
  BeginServerAction();
  passing_over([&] {
    if (!ProvideFeedback) return;
    int32_t action = qv::AOSA_Update;
    RaiseBeginFeedBack(action);
  });
  // An instance handed in is used as it is; otherwise the key is tried first and the number only
  // when the key finds nothing. Ins is a reference, so the caller gets the instance that was
  // found.
  if (!Ins) passing_over([&] { Ins = AOIObj->get_Instances()->get_Item(com::Variant(InstanceKey)); });
  if (!Ins) passing_over([&] { Ins = AOIObj->get_Instances()->get_ItemByIndex(com::Variant(InstanceNumber)); });
  if (!Ins) {
    EndServerAction();
    return result;
  }
  // Starts as true so that a feedback call that fails counts as consent; only an answer of false
  // stops the work.
  bool go_on = true;
  passing_over([&] {
    go_on = RaiseProvideFeedback(library_text(1052, AOIObj->get_InstanceBaseName(), Ins->get_InstanceKey()));
  });
  if (!go_on) {
    SetLastError(999, library_text(1011), "");
  } else {
    bool waiting = false;
    passing_over([&] { waiting = value_waiting(Ins); });
    if (waiting) {
      passing_over([&] {
        if (UpdateTVariableValues(AOIObj, Ins)) result = AOIObj->get_InstanceID();
      });
      passing_over([&] { GeneratedValues->Reset(); });
      ClearLastError();
      passing_over([&] {
        RefreshIObjectInstance(AOIObj->get_Qvapp(), "", AOIObj->get_InstanceID(), Ins->get_InstanceNumber(),
                               ProvideFeedback);
      });
      passing_over([&] { GeneratedValues->Reset(); });
    }
  }
  EndServerAction();
  if (ProvideFeedback) passing_over([&] { RaiseEndFeedBack(); });
  return result;
}

std::string AOObjectServer::ClientModifyIObjectInstance(com::Ptr<qv::I_IObject> &AOIObj, com::Ptr<qv::I_Instance> &Ins,
                                                        int32_t &InstanceNumber, std::string &InstanceKey,
                                                        bool &ProvideFeedback) {
  const ClientCall call(*this);
  std::string result = ModifyIObjectInstance(AOIObj, Ins, InstanceNumber, InstanceKey, ProvideFeedback);
  // Comes after the modification has returned, when its action has already ended; a refusal there
  // only sets the last error and returns an empty text.
  call.RaiseReportedError();
  return result;
}

}  // namespace templatelib
