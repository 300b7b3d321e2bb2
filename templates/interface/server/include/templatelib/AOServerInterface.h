// IAOServer, the template server as outside clients call it, over the server's default interface
// _AOObjectServer. It is a part of the object it serves: queries, IUnknown included, are answered
// by that object, so a client sees one object whichever interface it holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "com/facet.h"
#include "interfaces/qorv7defns.h"

namespace templatelib {

// Typed members of the shared interface become calls by dispatch id on the server's default
// interface. Objects taken by const reference stay as the caller had them; objects and Booleans
// taken by plain reference are replaced by what the server left. SilentMode alone skips the call
// and works on the server's field.
class AOServerInterface final : public com::Facet<qv::IAOServer> {
 public:
  // owner is the object whose identity the interface shares, server its default interface and
  // SilentMode its field of that name; all three live as long as the interface.
  AOServerInterface(com::IUnknown &owner, com::IDispatch &server, bool &SilentMode);

  // InstanceDescription is the one argument passed by reference, so the server can change the
  // caller's text; the other thirteen go as values.
  com::Ptr<qv::IAOObject> Create(const std::string &Qvapp, const std::string &Name, const std::string &Description,
                                 int32_t ObjectType, const com::Variant &DefaultNumberInstances,
                                 const std::string &InstanceBaseName, std::string &InstanceDescription,
                                 const std::string &InstanceKey, const std::string &InstanceDisableFlagField,
                                 const std::string &GroupDescription, const std::string &DisableVariable,
                                 const std::string &DisableValue, int32_t IAddressOffset,
                                 int32_t IAddressMultiplier) override;
  com::Ptr<qv::IAOObject> GetAOObject(const std::string &Qvapp, const std::string &ID, std::string &Name) override;
  // AO goes in and comes back: once the call succeeds the caller's pointer holds the object the
  // server left there, apart from the one returned. If the call raises, AO is as before.
  com::Ptr<qv::IAOObject> UpdateObject(com::Ptr<qv::IAOObject> &AO) override;
  bool DeleteObject(const std::string &Qvapp, const std::string &ID, const std::string &Name) override;
  // ParentID is a Variant already, so the server writes straight into the caller's variable, even
  // if the call raises afterwards.
  com::Ptr<qv::IAOTVariables> ReturnTVariables(const std::string &QvappDir, com::Variant &ParentID) override;
  com::Ptr<qv::IAOTVariable> AddTVariableToDatabase(const std::string &Qvapp, const std::string &ID,
                                                    const std::string &Name, const std::string &Value,
                                                    const std::string &DataSourceString,
                                                    const std::string &PresentationString,
                                                    const std::string &Description) override;
  com::Ptr<qv::IAOTVariable> FindTVariable(const std::string &QvappDir, const std::string &TVariableID,
                                           const std::string &TVariableName) override;
  // Member is const here although the server's own member takes it by reference; the caller never
  // sees a change to it.
  com::Ptr<qv::IAOObjects> ReturnChildren(const std::string &Qvapp, const std::string &Container, const std::string &ID,
                                          const std::string &Member) override;
  // There is no result: what the server changes comes back in AO, after a call that succeeds, and
  // in ParentChildIDList, written in place.
  void SetChildObjects(com::Ptr<qv::IAOObject> &AO, com::Variant &ParentChildIDList) override;
  // The three references come back at different moments: IDs during the call, AO after it
  // succeeds, and ContainersOnly when the member ends, even by an error.
  com::Variant ReturnDescendentIDs(com::Ptr<qv::IAOObject> &AO, bool &ContainersOnly, com::Variant &IDs) override;
  bool TVarUsed(const std::string &Qvapp, const std::string &VariableID, const std::string &VariableName) override;
  bool DeleteTVar(const std::string &Qvapp, const std::string &VariableID, const std::string &VariableName) override;
  bool AOObjectUsed(const std::string &Qvapp, const std::string &ObjectID, const std::string &ObjectName) override;
  // The answer is a plain IDispatch and not a typed interface of the library, so its members are
  // reached by dispatch id.
  com::Ptr<com::IDispatch> RegisterForEvents() override;
  com::Ptr<qv::IAOIObjects> ReturnIChildren(const std::string &Qvapp, const std::string &ID,
                                            int32_t InstanceNumber) override;
  std::string ModifyIObject(com::Ptr<qv::IAOIObject> &AOIObj, bool &ProvideFeedback) override;
  com::Ptr<qv::IAOIObjectData> ReturnIObjectData(int32_t InstanceNumber, com::Ptr<qv::IAOIObject> &AOIObj,
                                                 const std::string &Qvapp, const std::string &InstanceID,
                                                 int32_t &ObjectType) override;
  com::Ptr<qv::IAOTVariable> CopyTemplateVariable(const std::string &SourceQvapp, const std::string &TVariableID,
                                                  const std::string &TVariableName, const std::string &DestinationName,
                                                  const std::string &DestinationQvapp) override;
  com::Ptr<qv::IAOObject> CopyApplicationObject(const std::string &SourceQvapp, const std::string &AOID,
                                                const std::string &AOName, const std::string &DestinationName,
                                                const std::string &DestinationQvapp) override;
  bool RenameTemplateVariable(const std::string &Qvapp, const std::string &TVariableID,
                              const std::string &NewName) override;
  com::Ptr<qv::IAOTVariables> ReturnApplicationConstants(const std::string &Qvapp) override;
  // TV is const, so the object goes in as a value and the caller's pointer is never replaced.
  com::Ptr<qv::IAOTVariable> SetApplicationConstantValue(const com::Ptr<qv::IAOTVariable> &TV,
                                                         const std::string &Qvapp) override;
  std::string GetApplicationConstantValue(const com::Ptr<qv::IAOTVariable> &TV, const std::string &Qvapp) override;
  // Each of the three flags is passed in and out, so a caller that reuses its variables for the
  // next call has to set them again.
  com::Ptr<qv::IAOIObject> GetIObject(const std::string &Qvapp, const std::string &InstanceID,
                                      const std::string &ObjectName, const std::string &ParentID, int32_t ParentNumber,
                                      bool &IncludeInstanceData, bool &IncludeTVarData,
                                      bool &IncludeOPCItemData) override;
  // The server's member takes one argument more than this one; it is supplied in the body.
  // ParentPath and ProvideFeedback can come back changed.
  std::string CreateIObject(const std::string &Qvapp, const std::string &ClassName, const std::string &ClassID,
                            const com::Variant &NumberOfInstances, std::string &ParentPath,
                            bool &ProvideFeedback) override;
  // Reads the shared field without going through invoke, so no call is made and the server is not
  // held.
  bool get_SilentMode() override { return silent_mode_; }
  void put_SilentMode(bool value) override { silent_mode_ = value; }
  std::string AddObjectInstances(const std::string &Qvapp, int32_t NumberInstances,
                                 const com::Ptr<qv::IAOIObject> &InstantiatedObj, const std::string &InstanceID,
                                 const std::string &ObjectName, bool &ProvideFeedback) override;
  std::string InstanceIDFromQualifiedObjectName(const std::string &Qvapp, const std::string &ObjectName) override;
  std::string CreateIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                    const std::string &InstanceID, int32_t InstanceNumber,
                                    bool &ProvideFeedback) override;
  // Nothing comes back but ProvideFeedback; the caller's InstantiatedObj pointer is the same
  // afterwards.
  void DeleteIObject(const std::string &Qvapp, const com::Ptr<qv::IAOIObject> &InstantiatedObj,
                     const std::string &InstanceID, const std::string &ObjectName, bool &ProvideFeedback) override;
  void DeleteIObjectInstance(const std::string &Qvapp, const std::string &ObjectName, const std::string &InstanceID,
                             int32_t InstanceNumber, bool &ProvideFeedback) override;
  void RemoveObjectInstances(const std::string &Qvapp, int32_t NumberInstances,
                             const com::Ptr<qv::IAOIObject> &InstantiatedObj, const std::string &InstanceID,
                             const std::string &ObjectName, bool &ProvideFeedback) override;
  void RefreshIObject(const std::string &Qvapp, const com::Ptr<qv::IAOIObject> &InstantiatedObj,
                      const std::string &InstanceID, const std::string &ObjectName, bool &ProvideFeedback) override;
  void RefreshIObjectInstance(const std::string &Qvapp, const std::string &ObjectName, const std::string &InstanceID,
                              int32_t InstanceNumber, bool &ProvideFeedback) override;
  // InstanceNumber is a Variant written in place, so its type after the call is whatever the
  // server put there.
  std::string QualifiedObjectNameFromInstanceID(const std::string &Qvapp, const std::string &InstanceID,
                                                int32_t &NameSyntax, com::Variant &InstanceNumber) override;
  com::Ptr<qv::IAOIObjects> ReturnInstantiatedRootObjects(const std::string &Qvapp) override;
  void ExportApplicationObject(const std::string &Qvapp, const std::string &ClassName, const std::string &ClassID,
                               const std::string &AccessDatabaseFilePath) override;
  std::string ReturnBlankInstanceFile() override;
  void ImportTemplateLib(const std::string &Qvapp, const std::string &DatabaseFilePath) override;
  // All five parameters are references and may come back changed: the number and the key during
  // the call, the two objects after it succeeds, the flag when the member ends.
  std::string ModifyIObjectInstance(com::Ptr<qv::IAOIObject> &AOIObj, com::Ptr<qv::IAOInstance> &Ins,
                                    int32_t &InstanceNumber, std::string &InstanceKey, bool &ProvideFeedback) override;
  // TagEdit, AttributeModFlags and ParentHWnd are not copied here, so each read is a call to the
  // server that can raise.
  int32_t get_TagEdit() override;
  void put_TagEdit(int32_t value) override;
  int32_t get_AttributeModFlags() override;
  void put_AttributeModFlags(int32_t value) override;
  void DeleteAllAppObjects(const std::string &Qvapp) override;
  void AddChildObject(const std::string &Qvapp, const std::string &ContainerID, const std::string &ParentID,
                      const std::string &ParentMember, const std::string &ChildID,
                      const std::string &ChildMember) override;
  int32_t get_ParentHWnd() override;
  void put_ParentHWnd(int32_t value) override;

 private:
  // The default member id with args, the server held for the call: a sink that drops the
  // client's last reference during an event must not end the object under the running member.
  com::Variant invoke(com::DispId id, uint16_t kind, std::span<com::Variant> args);
  // Sends a method call: each argument becomes a Variant in the order given, and one made with
  // Variant::ref lets the server write back. The body is in the source file, so only code there
  // can use it.
  template <class... A>
  com::Variant call(com::DispId id, A &&...args);

  // A plain reference that adds no count: a counted one to the object this is part of would keep
  // that object alive for good.
  com::IDispatch &server_;
  // The server's own field, so a change made on either side is seen at once by the other.
  bool &silent_mode_;
};

}  // namespace templatelib
