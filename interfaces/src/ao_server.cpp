// The template server's shared interface: its members numbered by slot, and the typed proxy
// through which other processes call it.
#include "com/typed_proxy.h"
#include "interfaces/qorv7defns.h"

namespace qv {

// Numbers run from 1 to 48, with 27, 43 and 45 unused. Each of those follows a property whose read
// and write entries share the number before it: SilentMode is 26 for both, and the next method is
// 28. Keep existing numbers fixed when adding a member, since a caller holding an old number would
// otherwise reach a different one.
QV_COM_TABLE(IAOServer,
             QV_COM_METHOD(IAOServer, Create, 1),
             QV_COM_METHOD(IAOServer, GetAOObject, 2),
             QV_COM_METHOD(IAOServer, UpdateObject, 3),
             QV_COM_METHOD(IAOServer, DeleteObject, 4),
             QV_COM_METHOD(IAOServer, ReturnTVariables, 5),
             QV_COM_METHOD(IAOServer, AddTVariableToDatabase, 6),
             QV_COM_METHOD(IAOServer, FindTVariable, 7),
             QV_COM_METHOD(IAOServer, ReturnChildren, 8),
             QV_COM_METHOD(IAOServer, SetChildObjects, 9),
             QV_COM_METHOD(IAOServer, ReturnDescendentIDs, 10),
             QV_COM_METHOD(IAOServer, TVarUsed, 11),
             QV_COM_METHOD(IAOServer, DeleteTVar, 12),
             QV_COM_METHOD(IAOServer, AOObjectUsed, 13),
             QV_COM_METHOD(IAOServer, RegisterForEvents, 14),
             QV_COM_METHOD(IAOServer, ReturnIChildren, 15),
             QV_COM_METHOD(IAOServer, ModifyIObject, 16),
             QV_COM_METHOD(IAOServer, ReturnIObjectData, 17),
             QV_COM_METHOD(IAOServer, CopyTemplateVariable, 18),
             QV_COM_METHOD(IAOServer, CopyApplicationObject, 19),
             QV_COM_METHOD(IAOServer, RenameTemplateVariable, 20),
             QV_COM_METHOD(IAOServer, ReturnApplicationConstants, 21),
             QV_COM_METHOD(IAOServer, SetApplicationConstantValue, 22),
             QV_COM_METHOD(IAOServer, GetApplicationConstantValue, 23),
             QV_COM_METHOD(IAOServer, GetIObject, 24),
             QV_COM_METHOD(IAOServer, CreateIObject, 25),
             QV_COM_GET(IAOServer, SilentMode, 26),
             QV_COM_LET(IAOServer, SilentMode, 26),
             QV_COM_METHOD(IAOServer, AddObjectInstances, 28),
             QV_COM_METHOD(IAOServer, InstanceIDFromQualifiedObjectName, 29),
             QV_COM_METHOD(IAOServer, CreateIObjectInstance, 30),
             QV_COM_METHOD(IAOServer, DeleteIObject, 31),
             QV_COM_METHOD(IAOServer, DeleteIObjectInstance, 32),
             QV_COM_METHOD(IAOServer, RemoveObjectInstances, 33),
             QV_COM_METHOD(IAOServer, RefreshIObject, 34),
             QV_COM_METHOD(IAOServer, RefreshIObjectInstance, 35),
             QV_COM_METHOD(IAOServer, QualifiedObjectNameFromInstanceID, 36),
             QV_COM_METHOD(IAOServer, ReturnInstantiatedRootObjects, 37),
             QV_COM_METHOD(IAOServer, ExportApplicationObject, 38),
             QV_COM_METHOD(IAOServer, ReturnBlankInstanceFile, 39),
             QV_COM_METHOD(IAOServer, ImportTemplateLib, 40),
             QV_COM_METHOD(IAOServer, ModifyIObjectInstance, 41),
             QV_COM_GET(IAOServer, TagEdit, 42),
             QV_COM_LET(IAOServer, TagEdit, 42),
             QV_COM_GET(IAOServer, AttributeModFlags, 44),
             QV_COM_LET(IAOServer, AttributeModFlags, 44),
             QV_COM_METHOD(IAOServer, DeleteAllAppObjects, 46),
             QV_COM_METHOD(IAOServer, AddChildObject, 47),
             QV_COM_GET(IAOServer, ParentHWnd, 48),
             QV_COM_LET(IAOServer, ParentHWnd, 48))

namespace {

// Calls by name on the proxy reach the shared interface's own members, not the server's default
// ones, whose numbers differ.
class AOServerProxy final : public com::InterfaceBoundProxy<IAOServer> {
 public:
  using InterfaceBoundProxy::InterfaceBoundProxy;
  // InstanceDescription is the one parameter here taken by non-const reference, so it can come
  // back changed and the caller must supply a string variable. The other strings are read-only.
  com::Ptr<IAOObject> Create(const std::string &Qvapp, const std::string &Name, const std::string &Description,
                             int32_t ObjectType, const com::Variant &DefaultNumberInstances,
                             const std::string &InstanceBaseName, std::string &InstanceDescription,
                             const std::string &InstanceKey, const std::string &InstanceDisableFlagField,
                             const std::string &GroupDescription, const std::string &DisableVariable,
                             const std::string &DisableValue, int32_t IAddressOffset,
                             int32_t IAddressMultiplier) override {
    // The arguments must stay in the declared order. InstanceKey to DisableValue are five strings
    // in a row, so swapping two of them would still compile and deliver each value under the wrong
    // parameter.
    return forward<&IAOServer::Create>(Qvapp, Name, Description, ObjectType, DefaultNumberInstances, InstanceBaseName,
                                       InstanceDescription, InstanceKey, InstanceDisableFlagField, GroupDescription,
                                       DisableVariable, DisableValue, IAddressOffset, IAddressMultiplier);
  }
  // Name is writable while Qvapp and ID are not, so a literal or temporary cannot be passed for
  // it.
  com::Ptr<IAOObject> GetAOObject(const std::string &Qvapp, const std::string &ID, std::string &Name) override {
    return forward<&IAOServer::GetAOObject>(Qvapp, ID, Name);
  }
  // An object can come back in two ways: as the result, and through AO, whose pointer the call is
  // free to replace. Callers should not assume that AO still refers to the same object afterwards.
  com::Ptr<IAOObject> UpdateObject(com::Ptr<IAOObject> &AO) override { return forward<&IAOServer::UpdateObject>(AO); }
  // ID comes before Name, and both are plain strings, so reversing them is not caught by the
  // compiler.
  bool DeleteObject(const std::string &Qvapp, const std::string &ID, const std::string &Name) override {
    return forward<&IAOServer::DeleteObject>(Qvapp, ID, Name);
  }
  // ParentID is a writable Variant, so even a caller that only wants to read must hold it in a
  // variable.
  com::Ptr<IAOTVariables> ReturnTVariables(const std::string &QvappDir, com::Variant &ParentID) override {
    return forward<&IAOServer::ReturnTVariables>(QvappDir, ParentID);
  }
  // All seven parameters are read-only strings, so only position tells them apart. Value is
  // fourth, between Name and DataSourceString, and Description is last.
  com::Ptr<IAOTVariable> AddTVariableToDatabase(const std::string &Qvapp, const std::string &ID,
                                                const std::string &Name, const std::string &Value,
                                                const std::string &DataSourceString,
                                                const std::string &PresentationString,
                                                const std::string &Description) override {
    return forward<&IAOServer::AddTVariableToDatabase>(Qvapp, ID, Name, Value, DataSourceString, PresentationString,
                                                       Description);
  }
  // The pointer is returned without a test here, so a caller has to check for an empty result
  // itself.
  com::Ptr<IAOTVariable> FindTVariable(const std::string &QvappDir, const std::string &TVariableID,
                                       const std::string &TVariableName) override {
    return forward<&IAOServer::FindTVariable>(QvappDir, TVariableID, TVariableName);
  }
  com::Ptr<IAOObjects> ReturnChildren(const std::string &Qvapp, const std::string &Container, const std::string &ID,
                                      const std::string &Member) override {
    return forward<&IAOServer::ReturnChildren>(Qvapp, Container, ID, Member);
  }
  // With no return value, whatever the call reports on success can only come back through AO or
  // ParentChildIDList, both of which are writable.
  void SetChildObjects(com::Ptr<IAOObject> &AO, com::Variant &ParentChildIDList) override {
    forward<&IAOServer::SetChildObjects>(AO, ParentChildIDList);
  }
  // IDs is writable and the function also returns a Variant, so there are two places where data
  // can come back. ContainersOnly is a bool reference: passing the constant true does not compile,
  // a bool variable does.
  com::Variant ReturnDescendentIDs(com::Ptr<IAOObject> &AO, bool &ContainersOnly, com::Variant &IDs) override {
    return forward<&IAOServer::ReturnDescendentIDs>(AO, ContainersOnly, IDs);
  }
  bool TVarUsed(const std::string &Qvapp, const std::string &VariableID, const std::string &VariableName) override {
    // The member named here must match the override around it. TVarUsed, DeleteTVar, AOObjectUsed
    // and DeleteObject share one signature, so naming the wrong one would compile and could turn a
    // question about use into a deletion.
    return forward<&IAOServer::TVarUsed>(Qvapp, VariableID, VariableName);
  }
  bool DeleteTVar(const std::string &Qvapp, const std::string &VariableID, const std::string &VariableName) override {
    return forward<&IAOServer::DeleteTVar>(Qvapp, VariableID, VariableName);
  }
  bool AOObjectUsed(const std::string &Qvapp, const std::string &ObjectID, const std::string &ObjectName) override {
    return forward<&IAOServer::AOObjectUsed>(Qvapp, ObjectID, ObjectName);
  }
  // The result is a bare IDispatch rather than a typed interface, so its members have to be
  // reached through dispatch calls or after a query for another interface.
  com::Ptr<com::IDispatch> RegisterForEvents() override { return forward<&IAOServer::RegisterForEvents>(); }
  // Unlike ReturnChildren, which selects by container and member strings, this call selects by ID
  // plus an instance number passed by value.
  com::Ptr<IAOIObjects> ReturnIChildren(const std::string &Qvapp, const std::string &ID,
                                        int32_t InstanceNumber) override {
    return forward<&IAOServer::ReturnIChildren>(Qvapp, ID, InstanceNumber);
  }
  // The outcome is a string, not a bool as in DeleteObject, so a caller cannot test it directly as
  // a condition. Both arguments are writable.
  std::string ModifyIObject(com::Ptr<IAOIObject> &AOIObj, bool &ProvideFeedback) override {
    return forward<&IAOServer::ModifyIObject>(AOIObj, ProvideFeedback);
  }
  // InstanceNumber comes first and Qvapp only third, unlike the many members here that begin with
  // Qvapp. ObjectType is a writable reference, whereas Create takes it by value.
  com::Ptr<IAOIObjectData> ReturnIObjectData(int32_t InstanceNumber, com::Ptr<IAOIObject> &AOIObj,
                                             const std::string &Qvapp, const std::string &InstanceID,
                                             int32_t &ObjectType) override {
    return forward<&IAOServer::ReturnIObjectData>(InstanceNumber, AOIObj, Qvapp, InstanceID, ObjectType);
  }
  // The two ends are listed in opposite order: the source gives its application first and then ID
  // and name, while the destination gives its name fourth and its application fifth. Since all
  // five are strings, a swapped destination pair would compile.
  com::Ptr<IAOTVariable> CopyTemplateVariable(const std::string &SourceQvapp, const std::string &TVariableID,
                                              const std::string &TVariableName, const std::string &DestinationName,
                                              const std::string &DestinationQvapp) override {
    return forward<&IAOServer::CopyTemplateVariable>(SourceQvapp, TVariableID, TVariableName, DestinationName,
                                                     DestinationQvapp);
  }
  // The argument order is that of CopyTemplateVariable, including the destination name ahead of
  // the destination application. Only the return type separates the two signatures.
  com::Ptr<IAOObject> CopyApplicationObject(const std::string &SourceQvapp, const std::string &AOID,
                                            const std::string &AOName, const std::string &DestinationName,
                                            const std::string &DestinationQvapp) override {
    return forward<&IAOServer::CopyApplicationObject>(SourceQvapp, AOID, AOName, DestinationName, DestinationQvapp);
  }
  // The variable is identified by ID alone. FindTVariable and DeleteTVar accept a name as well,
  // but here the third string is the new name, so passing the current name there would ask for a
  // rename to itself.
  bool RenameTemplateVariable(const std::string &Qvapp, const std::string &TVariableID,
                              const std::string &NewName) override {
    return forward<&IAOServer::RenameTemplateVariable>(Qvapp, TVariableID, NewName);
  }
  // Constants come back in the same collection type that ReturnTVariables uses, so code that walks
  // one result can walk the other.
  com::Ptr<IAOTVariables> ReturnApplicationConstants(const std::string &Qvapp) override {
    return forward<&IAOServer::ReturnApplicationConstants>(Qvapp);
  }
  // The const covers the smart pointer, not the variable it points to: the call cannot make TV
  // refer to another object, but its type does not promise that the object stays unchanged. The
  // application comes second here, not first.
  com::Ptr<IAOTVariable> SetApplicationConstantValue(const com::Ptr<IAOTVariable> &TV,
                                                     const std::string &Qvapp) override {
    return forward<&IAOServer::SetApplicationConstantValue>(TV, Qvapp);
  }
  // Takes the same arguments as SetApplicationConstantValue but returns the text itself, where the
  // setter returns a variable object.
  std::string GetApplicationConstantValue(const com::Ptr<IAOTVariable> &TV, const std::string &Qvapp) override {
    return forward<&IAOServer::GetApplicationConstantValue>(TV, Qvapp);
  }
  // The last three flags are separate writable references. Give each its own variable: if one bool
  // served for all three, a value written back through one would show up in the others.
  com::Ptr<IAOIObject> GetIObject(const std::string &Qvapp, const std::string &InstanceID,
                                  const std::string &ObjectName, const std::string &ParentID, int32_t ParentNumber,
                                  bool &IncludeInstanceData, bool &IncludeTVarData, bool &IncludeOPCItemData) override {
    return forward<&IAOServer::GetIObject>(Qvapp, InstanceID, ObjectName, ParentID, ParentNumber, IncludeInstanceData,
                                           IncludeTVarData, IncludeOPCItemData);
  }
  // NumberOfInstances is a Variant here, while AddObjectInstances takes an int32_t count.
  // ParentPath can be rewritten by the call, so keep a copy if the original text is needed later.
  std::string CreateIObject(const std::string &Qvapp, const std::string &ClassName, const std::string &ClassID,
                            const com::Variant &NumberOfInstances, std::string &ParentPath,
                            bool &ProvideFeedback) override {
    return forward<&IAOServer::CreateIObject>(Qvapp, ClassName, ClassID, NumberOfInstances, ParentPath,
                                              ProvideFeedback);
  }
  // This class declares no fields, so the setting is not cached here: each read or write is a
  // fresh call through forward. The same holds for the other get_ and put_ pairs below.
  bool get_SilentMode() override { return forward<&IAOServer::get_SilentMode>(); }
  void put_SilentMode(bool value) override { forward<&IAOServer::put_SilentMode>(value); }
  // The object can be described by pointer, by ID and by name in the same call. All three are
  // handed on as given, with no check here that they agree.
  std::string AddObjectInstances(const std::string &Qvapp, int32_t NumberInstances,
                                 const com::Ptr<IAOIObject> &InstantiatedObj, const std::string &InstanceID,
                                 const std::string &ObjectName, bool &ProvideFeedback) override {
    return forward<&IAOServer::AddObjectInstances>(Qvapp, NumberInstances, InstantiatedObj, InstanceID, ObjectName,
                                                   ProvideFeedback);
  }
  // Maps a name to an ID string. The opposite mapping, QualifiedObjectNameFromInstanceID, needs
  // two further arguments, so the two calls are not symmetrical.
  std::string InstanceIDFromQualifiedObjectName(const std::string &Qvapp, const std::string &ObjectName) override {
    return forward<&IAOServer::InstanceIDFromQualifiedObjectName>(Qvapp, ObjectName);
  }
  // ObjectName comes before InstanceID here, the reverse of AddObjectInstances and DeleteIObject.
  // The members that act on a single instance share this order, so check it when moving a call
  // from one group to the other.
  std::string CreateIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                    const std::string &InstanceID, int32_t InstanceNumber,
                                    bool &ProvideFeedback) override {
    return forward<&IAOServer::CreateIObjectInstance>(Qvapp, ObjectName, InstanceID, InstanceNumber, ProvideFeedback);
  }
  void DeleteIObject(const std::string &Qvapp, const com::Ptr<IAOIObject> &InstantiatedObj,
                     const std::string &InstanceID, const std::string &ObjectName, bool &ProvideFeedback) override {
    // DeleteIObject and RefreshIObject have identical signatures, so the compiler would accept
    // either name here. The same is true of DeleteIObjectInstance and RefreshIObjectInstance.
    forward<&IAOServer::DeleteIObject>(Qvapp, InstantiatedObj, InstanceID, ObjectName, ProvideFeedback);
  }
  void DeleteIObjectInstance(const std::string &Qvapp, const std::string &ObjectName, const std::string &InstanceID,
                             int32_t InstanceNumber, bool &ProvideFeedback) override {
    forward<&IAOServer::DeleteIObjectInstance>(Qvapp, ObjectName, InstanceID, InstanceNumber, ProvideFeedback);
  }
  // Mirrors the argument list of AddObjectInstances but returns nothing. NumberInstances is a
  // count and is not range-checked here, so zero or a negative number is handed on as it stands.
  void RemoveObjectInstances(const std::string &Qvapp, int32_t NumberInstances,
                             const com::Ptr<IAOIObject> &InstantiatedObj, const std::string &InstanceID,
                             const std::string &ObjectName, bool &ProvideFeedback) override {
    forward<&IAOServer::RemoveObjectInstances>(Qvapp, NumberInstances, InstantiatedObj, InstanceID, ObjectName,
                                               ProvideFeedback);
  }
  // InstantiatedObj is a const reference, so the caller's pointer still refers to the same object
  // after the refresh.
  void RefreshIObject(const std::string &Qvapp, const com::Ptr<IAOIObject> &InstantiatedObj,
                      const std::string &InstanceID, const std::string &ObjectName, bool &ProvideFeedback) override {
    forward<&IAOServer::RefreshIObject>(Qvapp, InstantiatedObj, InstanceID, ObjectName, ProvideFeedback);
  }
  // InstanceNumber selects one instance and is passed by value; ProvideFeedback is the only
  // argument that can be written back.
  void RefreshIObjectInstance(const std::string &Qvapp, const std::string &ObjectName, const std::string &InstanceID,
                              int32_t InstanceNumber, bool &ProvideFeedback) override {
    forward<&IAOServer::RefreshIObjectInstance>(Qvapp, ObjectName, InstanceID, InstanceNumber, ProvideFeedback);
  }
  // The name is the return value, while NameSyntax and InstanceNumber are writable references.
  // InstanceNumber is a Variant here, not the int32_t used by the single-instance calls, so its
  // type must be checked before it is passed to one of them.
  std::string QualifiedObjectNameFromInstanceID(const std::string &Qvapp, const std::string &InstanceID,
                                                int32_t &NameSyntax, com::Variant &InstanceNumber) override {
    return forward<&IAOServer::QualifiedObjectNameFromInstanceID>(Qvapp, InstanceID, NameSyntax, InstanceNumber);
  }
  // Returns the same collection type as ReturnIChildren but takes no parent, so a walk of the tree
  // can start here and go on with that call.
  com::Ptr<IAOIObjects> ReturnInstantiatedRootObjects(const std::string &Qvapp) override {
    return forward<&IAOServer::ReturnInstantiatedRootObjects>(Qvapp);
  }
  // The class name comes before the class ID, as in CreateIObject, whereas the lookups above put
  // the ID first.
  void ExportApplicationObject(const std::string &Qvapp, const std::string &ClassName, const std::string &ClassID,
                               const std::string &AccessDatabaseFilePath) override {
    forward<&IAOServer::ExportApplicationObject>(Qvapp, ClassName, ClassID, AccessDatabaseFilePath);
  }
  std::string ReturnBlankInstanceFile() override { return forward<&IAOServer::ReturnBlankInstanceFile>(); }
  // The database path is the second argument here but the fourth in ExportApplicationObject.
  void ImportTemplateLib(const std::string &Qvapp, const std::string &DatabaseFilePath) override {
    forward<&IAOServer::ImportTemplateLib>(Qvapp, DatabaseFilePath);
  }
  // All five arguments are writable, including both object pointers and the instance number, so
  // the caller needs variables for each and should reread them after the call.
  std::string ModifyIObjectInstance(com::Ptr<IAOIObject> &AOIObj, com::Ptr<IAOInstance> &Ins, int32_t &InstanceNumber,
                                    std::string &InstanceKey, bool &ProvideFeedback) override {
    return forward<&IAOServer::ModifyIObjectInstance>(AOIObj, Ins, InstanceNumber, InstanceKey, ProvideFeedback);
  }
  // Read and write both answer to number 42, and the value travels as a plain int32_t with no
  // check of its range.
  int32_t get_TagEdit() override { return forward<&IAOServer::get_TagEdit>(); }
  void put_TagEdit(int32_t value) override { forward<&IAOServer::put_TagEdit>(value); }
  int32_t get_AttributeModFlags() override { return forward<&IAOServer::get_AttributeModFlags>(); }
  void put_AttributeModFlags(int32_t value) override { forward<&IAOServer::put_AttributeModFlags>(value); }
  void DeleteAllAppObjects(const std::string &Qvapp) override { forward<&IAOServer::DeleteAllAppObjects>(Qvapp); }
  // The six strings are the application, the container, then two pairs of ID and member, parent
  // first and child second. Swapping the pairs would compile and reverse the relation.
  void AddChildObject(const std::string &Qvapp, const std::string &ContainerID, const std::string &ParentID,
                      const std::string &ParentMember, const std::string &ChildID,
                      const std::string &ChildMember) override {
    forward<&IAOServer::AddChildObject>(Qvapp, ContainerID, ParentID, ParentMember, ChildID, ChildMember);
  }
  // The handle travels as an int32_t. Windows keeps window handles within 32 significant bits, so
  // one can be converted to this type and back, even between 32-bit and 64-bit processes.
  int32_t get_ParentHWnd() override { return forward<&IAOServer::get_ParentHWnd>(); }
  void put_ParentHWnd(int32_t value) override { forward<&IAOServer::put_ParentHWnd>(value); }
};

}  // namespace

// Ties the interface to its proxy class. The class sits in an unnamed namespace and cannot be
// named from another source file, so this line must stay here, below the class.
QV_COM_PROXY(IAOServer, AOServerProxy)

}  // namespace qv
