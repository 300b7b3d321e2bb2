// Refreshing instances: each instance of an instantiated object brought up to date with its
// template and its variables: its output removed when it becomes disabled, generated anew when
// it is enabled again, else its record or files rewritten and its rows written again; then the
// same for the objects below it.
#include <optional>
#include <string>
#include <vector>

#include "ado/command.h"
#include "com/basic.h"
#include "com/error.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "server/operation_steps.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

constexpr const char *object_refresh = "RefreshInstantiatedObject";
constexpr const char *instance_refresh = "RefreshIObjectInstance";
constexpr int32_t failure_number = 999;
constexpr int32_t instances_created = 8;
constexpr int32_t instance_refreshed = 9;

std::vector<com::Ptr<qv::I_IObject>> objects_of(const com::Ptr<qv::I_IObjects> &objects) {
  std::vector<com::Ptr<qv::I_IObject>> list;
  for (int32_t i = 1; objects && i <= objects->get_Count(); ++i) list.push_back(objects->get_Item(com::Variant(i)));
  return list;
}

// What a refresh does about an instance whose disable condition changed: its output removed, its
// rows written again as disabled; or the instance generated anew under its number. Announced on
// the hub either way, after what the deletion or the creation announced.
void announce_disable_change(AOObjectServer &server, const com::Ptr<qv::I_IObject> &Obj,
                             const com::Ptr<qv::I_Instance> &Ins, const com::Ptr<AOIObject> &Above) {
  server.Announce(instances_created, com::Variant(Obj), com::Variant(Ins),
                  com::Variant(Above->ReturnInstancePathKey()));
}

void disable_instance(AOObjectServer &server, const com::Ptr<qv::I_IObject> &Obj, const com::Ptr<qv::I_Instance> &Ins,
                      const com::Ptr<AOIObject> &G) {
  bool no_feedback = false;
  server.DeleteIObjectInstance(Obj->get_Qvapp(), "", Obj->get_InstanceID(), Ins->get_InstanceNumber(), no_feedback);
  server.UpdateInstanceRows(G);
  Ins->put_InstanceDisabled(com::vb_true);
  announce_disable_change(server, Obj, Ins, G->get_Parent());
}

// The creation adds the rows of an instance, but the details row the disabling wrote holds its
// key and stays: its flag is set back here once the instance is made. Left disabled, the next
// refresh would make the instance again, beside the record it has.
void store_enabled(AOObjectServer &server, const std::string &Qvapp, const std::string &InstanceID, int32_t number) {
  std::optional<ado::Connection> connection = server.OpenInstanceDatabase(Qvapp);
  if (!connection) return;
  ado::Command(*connection, "UPDATE InstanceDetails SET InstanceDisabled = 0 WHERE InstanceID = ? AND InstanceNumber = ?")
      .Append(com::Variant(InstanceID))
      .Append(com::Variant(number))
      .Execute();
}

void enable_instance(AOObjectServer &server, const com::Ptr<qv::I_IObject> &Obj, const com::Ptr<qv::I_Instance> &Ins,
                     const com::Ptr<AOIObject> &G) {
  bool no_feedback = false;
  const int32_t number = Ins->get_InstanceNumber();
  Ins->put_InstanceDisabled(0);
  server.CreateIObjectInstance(G->get_Qvapp(), "", G->get_InstanceID(), number, no_feedback);
  // A creation that failed recorded its error, and the instance stays disabled in the store.
  if (server.LastErrorNumber == 0) {
    passing_over([&] { store_enabled(server, G->get_Qvapp(), G->get_InstanceID(), number); });
  }
  announce_disable_change(server, Obj, Ins, G->get_Parent());
}

// The instance a refresh of one instance names: instance InstanceNumber of the object of
// InstanceID, or, without an ID, the one whose key the last level of the qualified ObjectName
// gives; Obj is its object.
void find_instance(AOObjectServer &server, const std::string &Qvapp, const std::string &ObjectName,
                   const std::string &InstanceID, int32_t InstanceNumber, com::Ptr<qv::I_IObject> &Obj,
                   com::Ptr<qv::I_Instance> &Ins) {
  bool instances = true, variables = false, opc_items = false;
  if (!com::Trim(InstanceID).empty()) {
    Obj = server.GetIObject(Qvapp, InstanceID, "", "", 0, instances, variables, opc_items);
    if (Obj) Ins = Obj->get_Instances()->get_ItemByIndex(com::Variant(InstanceNumber));
    return;
  }
  Obj = server.GetIObject(Qvapp, "", ObjectName, "", 0, instances, variables, opc_items);
  if (!Obj) return;
  const com::Variant levels = server.SplitQualifiedName(ObjectName);
  const int32_t last = levels.array().ubound(2);
  if (last >= 1) Ins = Obj->get_Instances()->get_Item(levels.array().get({2, last}));
}

}  // namespace

void AOObjectServer::RefreshIObject(const std::string &Qvapp, const com::Ptr<qv::I_IObject> &InstantiatedObj,
                                    const std::string &InstanceID, const std::string &ObjectName,
                                    bool &ProvideFeedback) {
  BeginServerAction();
  try {
    if (ProvideFeedback) {
      int32_t action = qv::AOSA_Update;
      RaiseBeginFeedBack(action);
    }
    GeneratedValues->Reset();
    ClearLastError();
    const com::Ptr<qv::I_IObject> object = object_with_instances(*this, Qvapp, InstantiatedObj, InstanceID, ObjectName);
    const com::Ptr<AOIObject> above =
        object ? BuildAOIObject(2, object->get_Qvapp(), object->get_InstanceID()) : nullptr;
    if (!above) {
      EndServerAction();
      return;
    }
    {
      const GenerationTree tree(above);
      RefreshInstantiatedObject(object, above, true);
    }
    GeneratedValues->Reset();
  } catch (const com::Error &) {
    EndServerAction();
    throw;
  }
  EndServerAction();
  if (ProvideFeedback) RaiseEndFeedBack();
}

void AOObjectServer::RefreshInstantiatedObject(const com::Ptr<qv::I_IObject> &Obj, const com::Ptr<AOIObject> &Above,
                                               bool Recalculate) {
  const com::Ptr<qv::I_AOObject> AO = Obj->get_AppObject();
  const com::Ptr<AOIObject> G = Above->AddChild(AO, GeneratedValues);
  G->put_Qorv(Above->get_Qorv());
  G->put_InstanceID(Obj->get_InstanceID());
  const std::string class_name = AO->get_ClassName();
  // Records the failure and ends this level with its own EndFeedBack; shown or raised first
  // when reported.
  auto fail = [&](const std::string &text, const std::string &reported) {
    SetLastError(failure_number, text, object_refresh);
    if (!reported.empty()) ReportError(reported, object_refresh, failure_number);
    RaiseEndFeedBack();
  };
  if (AO->get_ObjectType() == qv::AOQorvRecord && !FindParentRecord(G)) return fail(library_text(1024), "");
  com::Ptr<qv::I_IObject> stored;
  for (const com::Ptr<qv::I_Instance> &Ins : copy_of(Obj->get_Instances())) {
    const int32_t number = Ins->get_InstanceNumber();
    G->SetInstanceNumber(number);
    bool cancelled = false;
    if (!SetInstanceVariables(G, AO->VariablesAsList(), !Recalculate, cancelled)) {
      return fail(library_text(1026, class_name), cancelled ? "" : library_text(1019, class_name));
    }
    if (!RaiseProvideFeedback(library_text(1041, G->QualifiedName(qv::AOINInstanceName)))) {
      SetLastError(failure_number, library_text(1011), "");
      RaiseEndFeedBack();
      return;
    }
    const bool disabled = G->EvaluateInstanceDisabled();
    if (disabled && Ins->get_InstanceDisabled() == 0) {
      disable_instance(*this, Obj, Ins, G);
      continue;
    }
    if (disabled) continue;
    if (Ins->get_InstanceDisabled() != 0) {
      // The values the instance is made with again are worked out now and stored first.
      G->LoadStoredVariableValues(0, nullptr);
      if (!stored) {
        bool instances = true, variables = true, opc_items = false;
        stored = GetIObject(Obj->get_Qvapp(), Obj->get_InstanceID(), "", "", 0, instances, variables, opc_items);
      }
      const com::Ptr<qv::I_Instance> entry =
          stored ? stored->get_Instances()->get_ItemByIndex(com::Variant(number)) : com::Ptr<qv::I_Instance>();
      if (!entry) continue;
      const com::Ptr<qv::I_AOTVarInstances> values = entry->get_TemplateVariableInstances();
      for (int32_t i = 1; values && i <= values->get_Count(); ++i) {
        const com::Ptr<qv::I_AOTVarInstance> value = values->get_Item(com::Variant(i));
        value->put_NewValue(G->GetVarValue(nullptr, value->get_Name()));
      }
      UpdateTVariableValues(stored, entry);
      entry->put_InstanceDisabled(0);
      enable_instance(*this, Obj, Ins, G);
      continue;
    }
    const int32_t kind = AO->get_ObjectType();
    bool regenerated = kind == qv::AOApplicationObject || kind == qv::AOGroup || kind == qv::AOQorvMacro;
    if (kind == qv::AOQorvRecord) {
      RefreshInstanceRecord(G, regenerated);
      if (!regenerated) return fail(library_text(1042, class_name), library_text(1042, class_name));
    } else if (kind == qv::AOQorvFile) {
      regenerated = WriteInstanceFiles(G);
      if (!regenerated) return fail(library_text(1043, class_name), library_text(1043, class_name));
    }
    if (regenerated) {
      UpdateInstanceRows(G);
      SetInstanceDetails(G, Ins);
      Announce(instance_refreshed, com::Variant(Obj), com::Variant(Ins), com::Variant(Above->ReturnInstancePathKey()),
               com::Variant(number));
    }
    for (const com::Ptr<qv::I_IObject> &child :
         objects_of(ReturnIChildren(Obj->get_Qvapp(), Obj->get_InstanceID(), number))) {
      RefreshInstantiatedObject(child, G, Recalculate);
      if (LastErrorNumber > 0) return;
    }
  }
}

void AOObjectServer::RefreshIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                            const std::string &InstanceID, int32_t InstanceNumber,
                                            bool &ProvideFeedback) {
  BeginServerAction();
  passing_over([&] {
    if (!ProvideFeedback) return;
    int32_t action = qv::AOSA_Update;
    RaiseBeginFeedBack(action);
  });
  passing_over([&] { GeneratedValues->Reset(); });
  ClearLastError();
  com::Ptr<qv::I_IObject> object;
  com::Ptr<qv::I_Instance> Ins;
  passing_over([&] { find_instance(*this, Qvapp, ObjectName, InstanceID, InstanceNumber, object, Ins); });
  if (!Ins) {
    passing_over([&] { ReportError(library_text(1044), instance_refresh, failure_number); });
    EndServerAction();
    return;
  }
  com::Ptr<AOIObject> above, G;
  bool own_end_feedback = ProvideFeedback;
  // The steps from the variables on; a step that fails is passed over, a failure the step tells
  // of ends them.
  [&] {
    passing_over([&] {
      above = BuildAOIObject(2, Qvapp, object->get_InstanceID());
      G = above->AddChild(object->get_AppObject(), GeneratedValues);
      G->put_InstanceID(object->get_InstanceID());
      G->SetInstanceNumber(Ins->get_InstanceNumber());
    });
    if (!G) return;
    const com::Ptr<qv::I_AOObject> AO = object->get_AppObject();
    const std::string class_name = AO->get_ClassName();
    // A record's path is built from the tables the tree knows, which the parent record adds the
    // template's own to: without it every record of one instance failed to be rewritten.
    bool parent_found = true;
    if (AO->get_ObjectType() == qv::AOQorvRecord) passing_over([&] { parent_found = FindParentRecord(G); });
    if (!parent_found) {
      SetLastError(failure_number, library_text(1024), instance_refresh);
      return;
    }
    bool set = false, cancelled = false;
    passing_over([&] { set = SetInstanceVariables(G, AO->VariablesAsList(), true, cancelled); });
    if (!set) {
      SetLastError(failure_number, library_text(1026, class_name), object_refresh);
      if (!cancelled)
        passing_over([&] { ReportError(library_text(1019, class_name), instance_refresh, failure_number); });
      return;
    }
    bool go_on = true;
    passing_over([&] { go_on = RaiseProvideFeedback(library_text(1041, G->QualifiedName(qv::AOINInstanceName))); });
    if (!go_on) {
      SetLastError(failure_number, library_text(1011), "");
      return;
    }
    bool disabled = false;
    passing_over([&] { disabled = G->EvaluateInstanceDisabled(); });
    if (disabled != (Ins->get_InstanceDisabled() != 0)) {
      passing_over(
          [&] { disabled ? disable_instance(*this, object, Ins, G) : enable_instance(*this, object, Ins, G); });
      return;
    }
    if (disabled) return;
    const int32_t kind = AO->get_ObjectType();
    bool written = true;
    int32_t failure_text = 0;
    if (kind == qv::AOQorvRecord) {
      written = false;
      passing_over([&] { RefreshInstanceRecord(G, written); });
      failure_text = 1042;
    } else if (kind == qv::AOQorvFile) {
      written = false;
      passing_over([&] { written = WriteInstanceFiles(G); });
      failure_text = 1043;
    }
    if (!written) {
      const std::string text = library_text(failure_text, class_name);
      SetLastError(failure_number, text, instance_refresh);
      passing_over([&] { ReportError(text, instance_refresh, failure_number); });
      own_end_feedback = true;
      return;
    }
    if (failure_text != 0) passing_over([&] { UpdateInstanceRows(G); });
    std::vector<com::Ptr<qv::I_IObject>> children;
    passing_over(
        [&] { children = objects_of(ReturnIChildren(Qvapp, object->get_InstanceID(), Ins->get_InstanceNumber())); });
    for (const com::Ptr<qv::I_IObject> &child : children) {
      passing_over([&] { RefreshInstantiatedObject(child, G, true); });
      if (LastErrorNumber > 0) return;
    }
  }();
  passing_over([&] { GeneratedValues->Reset(); });
  if (above) passing_over([&] { above->ReleaseTree(); });
  EndServerAction();
  if (own_end_feedback) passing_over([&] { RaiseEndFeedBack(); });
}

void AOObjectServer::ClientRefreshIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                                  const std::string &InstanceID, int32_t InstanceNumber,
                                                  bool &ProvideFeedback) {
  const ClientCall call(*this);
  RefreshIObjectInstance(Qvapp, ObjectName, InstanceID, InstanceNumber, ProvideFeedback);
  call.RaiseReportedError();
}

}  // namespace templatelib
