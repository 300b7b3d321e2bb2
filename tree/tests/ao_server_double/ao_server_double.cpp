// The template server double and its library.
#include "ao_server_double.h"

#include "com/create.h"
#include "com/library.h"
#include "com/object.h"

namespace treetest {
namespace {

// Answers the tree's requests to the template server from a script that the test fills, and
// records each request it supports as text. One global script is shared by the test and every
// server made from the class here; the server keeps no state of its own, so a reset takes effect
// even for a server that is still alive. A supported request is logged first, and two of them can
// then be made to throw a scripted failure; otherwise the scripted object is returned. The rest of
// the interface throws, so a call the tests did not foresee surfaces as an error.
AOServerScript *script = new AOServerScript;

// What the double hands out as the event object of the hub.
class IAOEventsDouble : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{8D0C2E6B-47A1-4F3B-9E25-C1B7D4A6E308}")
};

QV_COM_TABLE(IAOEventsDouble)

class AOEventsDouble final : public com::Object<AOEventsDouble, IAOEventsDouble> {};

// Marked noreturn, so methods with a result can consist of this call alone. The message names the
// member, as in Not asked of the double: Create.
[[noreturn]] void unused(const char *member) {
  throw com::Error(com::err::no_action, "AOServerDouble", std::string("Not asked of the double: ") + member);
}

class AOServerDouble final : public com::Object<AOServerDouble, qv::IAOServer> {
 public:
  // Counts constructions, so a test can tell whether the tree reused one server or made several.
  AOServerDouble() { ++script->made; }

  com::Ptr<com::IDispatch> RegisterForEvents() override {
    // Logged before the failure check, so a refused registration still shows in calls.
    script->calls.push_back("RegisterForEvents()");
    if (script->events_failure) throw *script->events_failure;
    // Each registration makes a fresh event object, and the script keeps the latest, so a test can
    // compare it with the one the tree holds.
    script->events = com::make<AOEventsDouble>()->dispatch();
    return script->events;
  }
  com::Ptr<qv::IAOObjects> ReturnChildren(const std::string &Qvapp, const std::string &Container, const std::string &ID,
                                          const std::string &Member) override {
    script->calls.push_back("ReturnChildren(" + Qvapp + ", " + Container + ", " + ID + ", " + Member + ")");
    // The failure is not cleared by the throw, so each further call fails too until the test
    // changes the script or resets it.
    if (script->children_failure) throw *script->children_failure;
    // The application is logged but is no part of the key. Container C, id {P} and member A are
    // looked up as C|{P}|A, and an empty member leaves the key ending in a bar.
    auto found = script->children.find(Container + "|" + ID + "|" + Member);
    if (found != script->children.end()) return found->second;
    // No entry means an empty collection, not null, so the caller can walk the result;
    // ReturnIChildren answers null instead.
    return com::create<qv::IAOObjects>("TemplateLib.AOObjects");
  }
  com::Ptr<qv::IAOTVariables> ReturnTVariables(const std::string &QvappDir, com::Variant &ParentID) override {
    // An omitted parent logs as ReturnTVariables(/apps/a) and a passed one as
    // ReturnTVariables(/apps/a, given); its value is not recorded, and the answer is the same list
    // in both cases.
    script->calls.push_back("ReturnTVariables(" + QvappDir + (ParentID.is_missing() ? ")" : ", given)"));
    return script->variables;
  }
  com::Ptr<qv::IAOTVariables> ReturnApplicationConstants(const std::string &Qvapp) override {
    script->calls.push_back("ReturnApplicationConstants(" + Qvapp + ")");
    // The same object goes out on each call, so a change made through one result is seen through
    // the next.
    return script->constants;
  }
  com::Ptr<qv::IAOIObjects> ReturnIChildren(const std::string &Qvapp, const std::string &ID,
                                            int32_t InstanceNumber) override {
    script->calls.push_back("ReturnIChildren(" + Qvapp + ", " + ID + ", " + std::to_string(InstanceNumber) + ")");
    // Id AObjectInstancesRoot with number 1 becomes AObjectInstancesRoot|1, the form a test must
    // use when it fills instance_children.
    auto found = script->instance_children.find(ID + "|" + std::to_string(InstanceNumber));
    return found != script->instance_children.end() ? found->second : nullptr;
  }
  com::Ptr<qv::IAOIObject> GetIObject(const std::string &Qvapp, const std::string &InstanceID, const std::string &,
                                      const std::string &, int32_t, bool &IncludeInstanceData, bool &,
                                      bool &) override {
    // IncludeInstanceData is passed by reference but only read here; the two unnamed flags after
    // it keep the caller's values.
    script->calls.push_back("GetIObject(" + Qvapp + ", " + InstanceID + (IncludeInstanceData ? ", instances)" : ")"));
    auto found = script->objects.find(InstanceID);
    // An unknown id throws instead of returning null, which also keeps the next line from reading
    // the end iterator.
    if (found == script->objects.end()) unused("GetIObject of an unknown object");
    return found->second;
  }

  // From here on each method of the class refuses by throwing, so by-reference arguments come back
  // to the caller unchanged and no call is logged.
  com::Ptr<qv::IAOObject> Create(const std::string &, const std::string &, const std::string &, int32_t,
                                 const com::Variant &, const std::string &, std::string &, const std::string &,
                                 const std::string &, const std::string &, const std::string &, const std::string &,
                                 int32_t, int32_t) override {
    unused("Create");
  }
  com::Ptr<qv::IAOObject> GetAOObject(const std::string &, const std::string &, std::string &) override {
    unused("GetAOObject");
  }
  com::Ptr<qv::IAOObject> UpdateObject(com::Ptr<qv::IAOObject> &) override { unused("UpdateObject"); }
  bool DeleteObject(const std::string &, const std::string &, const std::string &) override { unused("DeleteObject"); }
  com::Ptr<qv::IAOTVariable> AddTVariableToDatabase(const std::string &, const std::string &, const std::string &,
                                                    const std::string &, const std::string &, const std::string &,
                                                    const std::string &) override {
    unused("AddTVariableToDatabase");
  }
  com::Ptr<qv::IAOTVariable> FindTVariable(const std::string &, const std::string &, const std::string &) override {
    unused("FindTVariable");
  }
  void SetChildObjects(com::Ptr<qv::IAOObject> &, com::Variant &) override { unused("SetChildObjects"); }
  com::Variant ReturnDescendentIDs(com::Ptr<qv::IAOObject> &, bool &, com::Variant &) override {
    unused("ReturnDescendentIDs");
  }
  bool TVarUsed(const std::string &, const std::string &, const std::string &) override { unused("TVarUsed"); }
  bool DeleteTVar(const std::string &, const std::string &, const std::string &) override { unused("DeleteTVar"); }
  bool AOObjectUsed(const std::string &, const std::string &, const std::string &) override { unused("AOObjectUsed"); }
  std::string ModifyIObject(com::Ptr<qv::IAOIObject> &, bool &) override { unused("ModifyIObject"); }
  com::Ptr<qv::IAOIObjectData> ReturnIObjectData(int32_t, com::Ptr<qv::IAOIObject> &, const std::string &,
                                                 const std::string &, int32_t &) override {
    unused("ReturnIObjectData");
  }
  com::Ptr<qv::IAOTVariable> CopyTemplateVariable(const std::string &, const std::string &, const std::string &,
                                                  const std::string &, const std::string &) override {
    unused("CopyTemplateVariable");
  }
  com::Ptr<qv::IAOObject> CopyApplicationObject(const std::string &, const std::string &, const std::string &,
                                                const std::string &, const std::string &) override {
    unused("CopyApplicationObject");
  }
  bool RenameTemplateVariable(const std::string &, const std::string &, const std::string &) override {
    unused("RenameTemplateVariable");
  }
  com::Ptr<qv::IAOTVariable> SetApplicationConstantValue(const com::Ptr<qv::IAOTVariable> &,
                                                         const std::string &) override {
    unused("SetApplicationConstantValue");
  }
  std::string GetApplicationConstantValue(const com::Ptr<qv::IAOTVariable> &, const std::string &) override {
    unused("GetApplicationConstantValue");
  }
  std::string CreateIObject(const std::string &, const std::string &, const std::string &, const com::Variant &,
                            std::string &, bool &) override {
    unused("CreateIObject");
  }
  // Properties refuse reads as well as writes, so the tree cannot even probe a setting without an
  // error.
  bool get_SilentMode() override { unused("get_SilentMode"); }
  void put_SilentMode(bool) override { unused("put_SilentMode"); }
  std::string AddObjectInstances(const std::string &, int32_t, const com::Ptr<qv::IAOIObject> &, const std::string &,
                                 const std::string &, bool &) override {
    unused("AddObjectInstances");
  }
  std::string InstanceIDFromQualifiedObjectName(const std::string &, const std::string &) override {
    unused("InstanceIDFromQualifiedObjectName");
  }
  std::string CreateIObjectInstance(const std::string &, const std::string &, const std::string &, int32_t,
                                    bool &) override {
    unused("CreateIObjectInstance");
  }
  void DeleteIObject(const std::string &, const com::Ptr<qv::IAOIObject> &, const std::string &, const std::string &,
                     bool &) override {
    unused("DeleteIObject");
  }
  void DeleteIObjectInstance(const std::string &, const std::string &, const std::string &, int32_t, bool &) override {
    unused("DeleteIObjectInstance");
  }
  void RemoveObjectInstances(const std::string &, int32_t, const com::Ptr<qv::IAOIObject> &, const std::string &,
                             const std::string &, bool &) override {
    unused("RemoveObjectInstances");
  }
  void RefreshIObject(const std::string &, const com::Ptr<qv::IAOIObject> &, const std::string &, const std::string &,
                      bool &) override {
    unused("RefreshIObject");
  }
  void RefreshIObjectInstance(const std::string &, const std::string &, const std::string &, int32_t, bool &) override {
    unused("RefreshIObjectInstance");
  }
  std::string QualifiedObjectNameFromInstanceID(const std::string &, const std::string &, int32_t &,
                                                com::Variant &) override {
    unused("QualifiedObjectNameFromInstanceID");
  }
  // Objects at the root of an instance folder are scripted through ReturnIChildren, under
  // AObjectInstancesRoot and number 1; this separate request is refused.
  com::Ptr<qv::IAOIObjects> ReturnInstantiatedRootObjects(const std::string &) override {
    unused("ReturnInstantiatedRootObjects");
  }
  void ExportApplicationObject(const std::string &, const std::string &, const std::string &,
                               const std::string &) override {
    unused("ExportApplicationObject");
  }
  std::string ReturnBlankInstanceFile() override { unused("ReturnBlankInstanceFile"); }
  void ImportTemplateLib(const std::string &, const std::string &) override { unused("ImportTemplateLib"); }
  std::string ModifyIObjectInstance(com::Ptr<qv::IAOIObject> &, com::Ptr<qv::IAOInstance> &, int32_t &, std::string &,
                                    bool &) override {
    unused("ModifyIObjectInstance");
  }
  int32_t get_TagEdit() override { unused("get_TagEdit"); }
  void put_TagEdit(int32_t) override { unused("put_TagEdit"); }
  int32_t get_AttributeModFlags() override { unused("get_AttributeModFlags"); }
  void put_AttributeModFlags(int32_t) override { unused("put_AttributeModFlags"); }
  void DeleteAllAppObjects(const std::string &) override { unused("DeleteAllAppObjects"); }
  void AddChildObject(const std::string &, const std::string &, const std::string &, const std::string &,
                      const std::string &, const std::string &) override {
    unused("AddChildObject");
  }
  int32_t get_ParentHWnd() override { unused("get_ParentHWnd"); }
  void put_ParentHWnd(int32_t) override { unused("put_ParentHWnd"); }
};

// Carries a ProgID of its own, so the name TemplateLib.AOObjectServer leads to the double only
// through the entry that AOTreeTest::SetUp writes for the same class id.
const com::ClassInfo ao_server_double_class{{.clsid = com::Guid::of(ao_server_double_clsid),
                                             .description = "AOObjectServer double",
                                             .progid = "TreeTestDouble.AOServer"},
                                            &com::create_object<AOServerDouble>};

}  // namespace

AOServerScript &ao_server_script() { return *script; }

void reset_ao_server_script() {
  // Deleting drops the script's hold on the COM objects the test put there, and the new script has
  // every field at its initial value. References taken earlier from ao_server_script are no longer
  // valid.
  delete script;
  script = new AOServerScript;
}

}  // namespace treetest

// Stands outside the namespace but in this file: the class info sits in an unnamed namespace,
// which no other source file can name.
QV_COM_LIBRARY(&treetest::ao_server_double_class)
