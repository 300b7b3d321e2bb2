/*
 * Carries the typed calls of the shared server interface over to the server's default interface,
 * whose members are reached by dispatch id. A forwarding member packs its arguments into Variants,
 * sends them through call or invoke and converts any result back to the type it declares. What the
 * server may write goes as a reference, either to the caller's own variable or to a local kept by
 * ObjectArgument or BooleanArgument. Those helpers have to live until the call has returned. An
 * object is then copied back by store_back, a Boolean by the helper's destructor.
 */
#include "templatelib/AOServerInterface.h"

#include <array>
#include <utility>

#include "com/member_table.h"
#include "interfaces/templatelib.h"
#include "interfaces/templatelib_instances.h"

namespace templatelib {
namespace dispid = qv::ao_server_dispid;

namespace {

// An object of a shared interface as the default interface of its class; Nothing stays Nothing,
// an object of another class is 13, before the server is called.
template <class Default, class Shared>
com::Variant to_default(const com::Ptr<Shared> &object) {
  // Going through a Variant leaves the query for Default and the mismatch error to the library's
  // own argument conversion. The pointer found is wrapped again, since call takes Variants.
  return com::Variant(com::detail::Convert<com::Ptr<Default>>::from(com::Variant(object)));
}

// A result or an argument the server left, as the shared interface of its class.
template <class Shared>
com::Ptr<Shared> to_shared(const com::Variant &value) {
  // Shared cannot be deduced from a Variant, so each caller names the interface it returns.
  return com::detail::Convert<com::Ptr<Shared>>::from(value);
}

// An object the caller passes by reference: the server gets a reference to a local of the
// default interface, which replaces the caller's variable once the server returns.
template <class Default, class Shared>
class ObjectArgument {
 public:
  // The object is converted while the helper is built, so a wrong class raises before any call is
  // made and with the caller's variable untouched.
  explicit ObjectArgument(com::Ptr<Shared> &caller) : caller_(caller), local_(to_default<Default>(caller)) {}
  // The Variant points at local_, so the helper must stay in place until the call has returned.
  com::Variant ref() { return com::Variant::ref(local_); }
  // A separate step and not a destructor, because the conversion can raise and a destructor that
  // throws ends the program. A call that raises skips it, so the caller then keeps the object it
  // passed in.
  void store_back() { caller_ = to_shared<Shared>(local_); }

 private:
  com::Ptr<Shared> &caller_;
  com::Variant local_;
};

// A Boolean the caller passes by reference: no Variant refers to a bool, so the server writes a
// cell whose value reaches the caller whether the call succeeds or fails.
class BooleanArgument {
 public:
  // A COM Boolean is 16 bits wide with True as -1, so the cell starts as -1 or 0 and not as the 1
  // a C++ bool converts to.
  explicit BooleanArgument(bool &caller) : caller_(caller), cell_(caller ? com::vb_true : com::vb_false) {}
  // Runs on a normal return and while an exception unwinds; a plain assignment cannot throw, so it
  // may. Anything but 0 counts as true: a server that writes 1 gives the caller true just as -1
  // does.
  ~BooleanArgument() { caller_ = cell_ != com::vb_false; }
  com::Variant ref() { return com::Variant::ref_boolean(cell_); }

  // A copy would have a cell the server never wrote, and its destructor would put that old value
  // over the caller's bool.
  BooleanArgument(const BooleanArgument &) = delete;
  BooleanArgument &operator=(const BooleanArgument &) = delete;

 private:
  bool &caller_;
  int16_t cell_;
};

using AOObjectArgument = ObjectArgument<qv::I_AOObject, qv::IAOObject>;
using IObjectArgument = ObjectArgument<qv::I_IObject, qv::IAOIObject>;

}  // namespace

// The base class takes the owner and with it the identity; the server and the flag are only bound
// here, with no call made and no reference counted.
AOServerInterface::AOServerInterface(com::IUnknown &owner, com::IDispatch &server, bool &SilentMode)
    : Facet(owner), server_(server), silent_mode_(SilentMode) {}

com::Variant AOServerInterface::invoke(com::DispId id, uint16_t kind, std::span<com::Variant> args) {
  // The reference is dropped when this returns or throws, after the result has been made. If it
  // was the last one, the object may end right there and this interface with it. Code that follows
  // a call must therefore use only locals and the caller's variables, never server_ or
  // silent_mode_; the members below keep to that.
  com::Ptr<qv::IAOServer> hold(this);
  return server_.Invoke(id, kind, args);
}

template <class... A>
com::Variant AOServerInterface::call(com::DispId id, A &&...args) {
  // The braces evaluate the arguments from left to right and the array has their exact number:
  // three arguments give three Variants, none gives an empty array. The array lives until invoke
  // has returned, which the span passed on relies on.
  std::array<com::Variant, sizeof...(A)> list{com::Variant(std::forward<A>(args))...};
  // The kind is fixed to a method, so property reads and writes go to invoke directly.
  return invoke(id, com::invoke_method, list);
}

com::Ptr<qv::IAOObject> AOServerInterface::Create(
    const std::string &Qvapp, const std::string &Name, const std::string &Description, int32_t ObjectType,
    const com::Variant &DefaultNumberInstances, const std::string &InstanceBaseName, std::string &InstanceDescription,
    const std::string &InstanceKey, const std::string &InstanceDisableFlagField, const std::string &GroupDescription,
    const std::string &DisableVariable, const std::string &DisableValue, int32_t IAddressOffset,
    int32_t IAddressMultiplier) {
  // Arguments are matched by position alone. Ten of the fourteen are texts, so two of them swapped
  // would still compile and reach the server in the wrong places.
  return to_shared<qv::IAOObject>(call(dispid::Create, Qvapp, Name, Description, ObjectType, DefaultNumberInstances,
                                       InstanceBaseName, com::Variant::ref(InstanceDescription), InstanceKey,
                                       InstanceDisableFlagField, GroupDescription, DisableVariable, DisableValue,
                                       IAddressOffset, IAddressMultiplier));
}

com::Ptr<qv::IAOObject> AOServerInterface::GetAOObject(const std::string &Qvapp, const std::string &ID,
                                                       std::string &Name) {
  // Name needs no helper: a Variant can refer to a std::string, so the server writes the caller's
  // text itself.
  return to_shared<qv::IAOObject>(call(dispid::GetAOObject, Qvapp, ID, com::Variant::ref(Name)));
}

com::Ptr<qv::IAOObject> AOServerInterface::UpdateObject(com::Ptr<qv::IAOObject> &AO) {
  AOObjectArgument object(AO);
  // The result is kept as a Variant until AO has been stored, so the caller gets the object the
  // server left even if converting the result raises.
  com::Variant result = call(dispid::UpdateObject, object.ref());
  object.store_back();
  return to_shared<qv::IAOObject>(result);
}

bool AOServerInterface::DeleteObject(const std::string &Qvapp, const std::string &ID, const std::string &Name) {
  // The answer arrives as a Variant; CBool follows Basic, where any number but 0 is true.
  return com::CBool(call(dispid::DeleteObject, Qvapp, ID, Name));
}

com::Ptr<qv::IAOTVariables> AOServerInterface::ReturnTVariables(const std::string &QvappDir, com::Variant &ParentID) {
  // The reference is to the caller's whole Variant, so the server can change its type as well as
  // its value.
  return to_shared<qv::IAOTVariables>(call(dispid::ReturnTVariables, QvappDir, com::Variant::ref(ParentID)));
}

com::Ptr<qv::IAOTVariable> AOServerInterface::AddTVariableToDatabase(const std::string &Qvapp, const std::string &ID,
                                                                     const std::string &Name, const std::string &Value,
                                                                     const std::string &DataSourceString,
                                                                     const std::string &PresentationString,
                                                                     const std::string &Description) {
  return to_shared<qv::IAOTVariable>(
      call(dispid::AddTVariableToDatabase, Qvapp, ID, Name, Value, DataSourceString, PresentationString, Description));
}

com::Ptr<qv::IAOTVariable> AOServerInterface::FindTVariable(const std::string &QvappDir, const std::string &TVariableID,
                                                            const std::string &TVariableName) {
  return to_shared<qv::IAOTVariable>(call(dispid::FindTVariable, QvappDir, TVariableID, TVariableName));
}

com::Ptr<qv::IAOObjects> AOServerInterface::ReturnChildren(const std::string &Qvapp, const std::string &Container,
                                                           const std::string &ID, const std::string &Member) {
  // The default member takes Member by reference; what it writes there stays in this copy.
  std::string copy = Member;
  return to_shared<qv::IAOObjects>(call(dispid::ReturnChildren, Qvapp, Container, ID, com::Variant::ref(copy)));
}

void AOServerInterface::SetChildObjects(com::Ptr<qv::IAOObject> &AO, com::Variant &ParentChildIDList) {
  AOObjectArgument object(AO);
  // The result is dropped, as the interface declares none; an error raised by the server still
  // passes through and then skips store_back.
  call(dispid::SetChildObjects, object.ref(), com::Variant::ref(ParentChildIDList));
  object.store_back();
}

com::Variant AOServerInterface::ReturnDescendentIDs(com::Ptr<qv::IAOObject> &AO, bool &ContainersOnly,
                                                    com::Variant &IDs) {
  AOObjectArgument object(AO);
  // Built after the object, so an AO of another class raises before this cell exists.
  BooleanArgument containers_only(ContainersOnly);
  com::Variant result = call(dispid::ReturnDescendentIDs, object.ref(), containers_only.ref(), com::Variant::ref(IDs));
  // If the call raises, this is skipped and AO stays, while ContainersOnly and IDs still show what
  // the server wrote before it failed.
  object.store_back();
  return result;
}

bool AOServerInterface::TVarUsed(const std::string &Qvapp, const std::string &VariableID,
                                 const std::string &VariableName) {
  return com::CBool(call(dispid::TVarUsed, Qvapp, VariableID, VariableName));
}

bool AOServerInterface::DeleteTVar(const std::string &Qvapp, const std::string &VariableID,
                                   const std::string &VariableName) {
  return com::CBool(call(dispid::DeleteTVar, Qvapp, VariableID, VariableName));
}

bool AOServerInterface::AOObjectUsed(const std::string &Qvapp, const std::string &ObjectID,
                                     const std::string &ObjectName) {
  return com::CBool(call(dispid::AOObjectUsed, Qvapp, ObjectID, ObjectName));
}

com::Ptr<com::IDispatch> AOServerInterface::RegisterForEvents() {
  // Called without arguments, so the server gets an empty list.
  return to_shared<com::IDispatch>(call(dispid::RegisterForEvents));
}

com::Ptr<qv::IAOIObjects> AOServerInterface::ReturnIChildren(const std::string &Qvapp, const std::string &ID,
                                                             int32_t InstanceNumber) {
  return to_shared<qv::IAOIObjects>(call(dispid::ReturnIChildren, Qvapp, ID, InstanceNumber));
}

std::string AOServerInterface::ModifyIObject(com::Ptr<qv::IAOIObject> &AOIObj, bool &ProvideFeedback) {
  IObjectArgument object(AOIObj);
  BooleanArgument feedback(ProvideFeedback);
  // ProvideFeedback still has the caller's old value after this line; the new one is in the cell
  // and gets out when feedback is destroyed at the end of the member.
  com::Variant result = call(dispid::ModifyIObject, object.ref(), feedback.ref());
  object.store_back();
  return com::CStr(result);
}

com::Ptr<qv::IAOIObjectData> AOServerInterface::ReturnIObjectData(int32_t InstanceNumber,
                                                                  com::Ptr<qv::IAOIObject> &AOIObj,
                                                                  const std::string &Qvapp,
                                                                  const std::string &InstanceID, int32_t &ObjectType) {
  IObjectArgument object(AOIObj);
  com::Variant result = call(dispid::ReturnIObjectData, InstanceNumber, object.ref(), Qvapp, InstanceID, ObjectType);
  // Comes before the result is converted, so AOIObj is updated even when the returned object turns
  // out to be of another class.
  object.store_back();
  return to_shared<qv::IAOIObjectData>(result);
}

com::Ptr<qv::IAOTVariable> AOServerInterface::CopyTemplateVariable(const std::string &SourceQvapp,
                                                                   const std::string &TVariableID,
                                                                   const std::string &TVariableName,
                                                                   const std::string &DestinationName,
                                                                   const std::string &DestinationQvapp) {
  return to_shared<qv::IAOTVariable>(
      call(dispid::CopyTemplateVariable, SourceQvapp, TVariableID, TVariableName, DestinationName, DestinationQvapp));
}

com::Ptr<qv::IAOObject> AOServerInterface::CopyApplicationObject(const std::string &SourceQvapp,
                                                                 const std::string &AOID, const std::string &AOName,
                                                                 const std::string &DestinationName,
                                                                 const std::string &DestinationQvapp) {
  return to_shared<qv::IAOObject>(
      call(dispid::CopyApplicationObject, SourceQvapp, AOID, AOName, DestinationName, DestinationQvapp));
}

bool AOServerInterface::RenameTemplateVariable(const std::string &Qvapp, const std::string &TVariableID,
                                               const std::string &NewName) {
  return com::CBool(call(dispid::RenameTemplateVariable, Qvapp, TVariableID, NewName));
}

com::Ptr<qv::IAOTVariables> AOServerInterface::ReturnApplicationConstants(const std::string &Qvapp) {
  return to_shared<qv::IAOTVariables>(call(dispid::ReturnApplicationConstants, Qvapp));
}

com::Ptr<qv::IAOTVariable> AOServerInterface::SetApplicationConstantValue(const com::Ptr<qv::IAOTVariable> &TV,
                                                                          const std::string &Qvapp) {
  // The converted object is a temporary passed by value. It lasts to the end of the full
  // expression, that is until the call has returned, and nothing is stored back.
  return to_shared<qv::IAOTVariable>(
      call(dispid::SetApplicationConstantValue, to_default<qv::I_AOTVariable>(TV), Qvapp));
}

std::string AOServerInterface::GetApplicationConstantValue(const com::Ptr<qv::IAOTVariable> &TV,
                                                           const std::string &Qvapp) {
  // Takes TV the same way as the setter, but the answer is text, so CStr converts it and no object
  // comes back.
  return com::CStr(call(dispid::GetApplicationConstantValue, to_default<qv::I_AOTVariable>(TV), Qvapp));
}

com::Ptr<qv::IAOIObject> AOServerInterface::GetIObject(const std::string &Qvapp, const std::string &InstanceID,
                                                       const std::string &ObjectName, const std::string &ParentID,
                                                       int32_t ParentNumber, bool &IncludeInstanceData,
                                                       bool &IncludeTVarData, bool &IncludeOPCItemData) {
  // Three cells, one for each flag, so that the server can write them independently. They are
  // destroyed in reverse order: a caller that passes one variable for all three ends up with the
  // value of the first.
  BooleanArgument instance_data(IncludeInstanceData), tvar_data(IncludeTVarData), item_data(IncludeOPCItemData);
  return to_shared<qv::IAOIObject>(call(dispid::GetIObject, Qvapp, InstanceID, ObjectName, ParentID, ParentNumber,
                                        instance_data.ref(), tvar_data.ref(), item_data.ref()));
}

std::string AOServerInterface::CreateIObject(const std::string &Qvapp, const std::string &ClassName,
                                             const std::string &ClassID, const com::Variant &NumberOfInstances,
                                             std::string &ParentPath, bool &ProvideFeedback) {
  // Outside clients do not know the installation directory; the server works it out itself.
  BooleanArgument feedback(ProvideFeedback);
  // The empty text fills the first argument, so the six parameters of this interface become seven
  // and Qvapp moves to second place. Leaving it out would shift all the others by one.
  return com::CStr(call(dispid::CreateIObject, std::string(), Qvapp, ClassName, ClassID, NumberOfInstances,
                        com::Variant::ref(ParentPath), feedback.ref()));
}

std::string AOServerInterface::AddObjectInstances(const std::string &Qvapp, int32_t NumberInstances,
                                                  const com::Ptr<qv::IAOIObject> &InstantiatedObj,
                                                  const std::string &InstanceID, const std::string &ObjectName,
                                                  bool &ProvideFeedback) {
  // Converted before anything is sent, so an object of another class raises here and the server
  // never sees the request.
  com::Variant object = to_default<qv::I_IObject>(InstantiatedObj);
  BooleanArgument feedback(ProvideFeedback);
  // The empty text stands second here, after Qvapp, and not first as in CreateIObject; the two
  // lists must not be made alike.
  return com::CStr(call(dispid::AddObjectInstances, Qvapp, std::string(), NumberInstances, object, InstanceID,
                        ObjectName, feedback.ref()));
}

std::string AOServerInterface::InstanceIDFromQualifiedObjectName(const std::string &Qvapp,
                                                                 const std::string &ObjectName) {
  return com::CStr(call(dispid::InstanceIDFromQualifiedObjectName, Qvapp, ObjectName));
}

std::string AOServerInterface::CreateIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                                     const std::string &InstanceID, int32_t InstanceNumber,
                                                     bool &ProvideFeedback) {
  BooleanArgument feedback(ProvideFeedback);
  // ObjectName comes before InstanceID in the members for a single instance, while those that take
  // an object pass InstanceID first.
  return com::CStr(call(dispid::CreateIObjectInstance, Qvapp, ObjectName, InstanceID, InstanceNumber, feedback.ref()));
}

void AOServerInterface::DeleteIObject(const std::string &Qvapp, const com::Ptr<qv::IAOIObject> &InstantiatedObj,
                                      const std::string &InstanceID, const std::string &ObjectName,
                                      bool &ProvideFeedback) {
  // A value and not an ObjectArgument, because the parameter is const and there is no caller's
  // variable to replace.
  com::Variant object = to_default<qv::I_IObject>(InstantiatedObj);
  BooleanArgument feedback(ProvideFeedback);
  call(dispid::DeleteIObject, Qvapp, object, InstanceID, ObjectName, feedback.ref());
}

void AOServerInterface::DeleteIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                              const std::string &InstanceID, int32_t InstanceNumber,
                                              bool &ProvideFeedback) {
  BooleanArgument feedback(ProvideFeedback);
  // Only the flag is a reference; its cell outlives the call because it is a named local.
  call(dispid::DeleteIObjectInstance, Qvapp, ObjectName, InstanceID, InstanceNumber, feedback.ref());
}

void AOServerInterface::RemoveObjectInstances(const std::string &Qvapp, int32_t NumberInstances,
                                              const com::Ptr<qv::IAOIObject> &InstantiatedObj,
                                              const std::string &InstanceID, const std::string &ObjectName,
                                              bool &ProvideFeedback) {
  com::Variant object = to_default<qv::I_IObject>(InstantiatedObj);
  BooleanArgument feedback(ProvideFeedback);
  // No empty text is put in here, unlike AddObjectInstances: the six arguments are the six
  // parameters in their own order.
  call(dispid::RemoveObjectInstances, Qvapp, NumberInstances, object, InstanceID, ObjectName, feedback.ref());
}

void AOServerInterface::RefreshIObject(const std::string &Qvapp, const com::Ptr<qv::IAOIObject> &InstantiatedObj,
                                       const std::string &InstanceID, const std::string &ObjectName,
                                       bool &ProvideFeedback) {
  com::Variant object = to_default<qv::I_IObject>(InstantiatedObj);
  BooleanArgument feedback(ProvideFeedback);
  // The object goes third from the last but two, between Qvapp and InstanceID, as in
  // DeleteIObject.
  call(dispid::RefreshIObject, Qvapp, object, InstanceID, ObjectName, feedback.ref());
}

void AOServerInterface::RefreshIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                               const std::string &InstanceID, int32_t InstanceNumber,
                                               bool &ProvideFeedback) {
  BooleanArgument feedback(ProvideFeedback);
  // Same argument order as DeleteIObjectInstance, so only the dispatch id tells the two requests
  // apart.
  call(dispid::RefreshIObjectInstance, Qvapp, ObjectName, InstanceID, InstanceNumber, feedback.ref());
}

std::string AOServerInterface::QualifiedObjectNameFromInstanceID(const std::string &Qvapp,
                                                                 const std::string &InstanceID, int32_t &NameSyntax,
                                                                 com::Variant &InstanceNumber) {
  // InstanceNumber is a second result beside the returned text, written into the caller's Variant
  // while the call runs.
  return com::CStr(call(dispid::QualifiedObjectNameFromInstanceID, Qvapp, InstanceID, NameSyntax,
                        com::Variant::ref(InstanceNumber)));
}

com::Ptr<qv::IAOIObjects> AOServerInterface::ReturnInstantiatedRootObjects(const std::string &Qvapp) {
  return to_shared<qv::IAOIObjects>(call(dispid::ReturnInstantiatedRootObjects, Qvapp));
}

void AOServerInterface::ExportApplicationObject(const std::string &Qvapp, const std::string &ClassName,
                                                const std::string &ClassID, const std::string &AccessDatabaseFilePath) {
  // With no result to convert, only an exception tells the caller that the export failed.
  call(dispid::ExportApplicationObject, Qvapp, ClassName, ClassID, AccessDatabaseFilePath);
}

std::string AOServerInterface::ReturnBlankInstanceFile() {
  return com::CStr(call(dispid::ReturnBlankInstanceFile));
}

void AOServerInterface::ImportTemplateLib(const std::string &Qvapp, const std::string &DatabaseFilePath) {
  call(dispid::ImportTemplateLib, Qvapp, DatabaseFilePath);
}

std::string AOServerInterface::ModifyIObjectInstance(com::Ptr<qv::IAOIObject> &AOIObj, com::Ptr<qv::IAOInstance> &Ins,
                                                     int32_t &InstanceNumber, std::string &InstanceKey,
                                                     bool &ProvideFeedback) {
  IObjectArgument object(AOIObj);
  // Ins needs its own pair of interfaces, so the template is named in full. If this conversion
  // raises, nothing has been sent and both of the caller's objects are unchanged.
  ObjectArgument<qv::I_Instance, qv::IAOInstance> instance(Ins);
  BooleanArgument feedback(ProvideFeedback);
  // The number and the key are referred to directly, so what the server writes there stays even if
  // the call then raises.
  com::Variant result = call(dispid::ModifyIObjectInstance, object.ref(), instance.ref(),
                             com::Variant::ref(InstanceNumber), com::Variant::ref(InstanceKey), feedback.ref());
  // The two are stored one after the other: should converting the second raise, AOIObj has already
  // been replaced.
  object.store_back();
  instance.store_back();
  return com::CStr(result);
}

int32_t AOServerInterface::get_TagEdit() {
  // invoke_get tells the server to read the member; the same id with invoke_let writes it. The
  // empty braces pass no arguments.
  return com::CLng(invoke(dispid::TagEdit, com::invoke_get, {}));
}

void AOServerInterface::put_TagEdit(int32_t value) {
  // A named array, because invoke takes a span and a span does not own its elements; the new value
  // is the only argument.
  com::Variant args[] = {com::Variant(value)};
  invoke(dispid::TagEdit, com::invoke_let, args);
}

int32_t AOServerInterface::get_AttributeModFlags() {
  // CLng converts whatever number type the server answers with to 32 bits and raises if it does
  // not fit.
  return com::CLng(invoke(dispid::AttributeModFlags, com::invoke_get, {}));
}

void AOServerInterface::put_AttributeModFlags(int32_t value) {
  com::Variant args[] = {com::Variant(value)};
  // invoke gives back a Variant for a write too; it is ignored, and an error still reaches the
  // caller as an exception.
  invoke(dispid::AttributeModFlags, com::invoke_let, args);
}

void AOServerInterface::DeleteAllAppObjects(const std::string &Qvapp) {
  call(dispid::DeleteAllAppObjects, Qvapp);
}

void AOServerInterface::AddChildObject(const std::string &Qvapp, const std::string &ContainerID,
                                       const std::string &ParentID, const std::string &ParentMember,
                                       const std::string &ChildID, const std::string &ChildMember) {
  // All six texts go by value, container first, then the parent with its member and the child with
  // its member.
  call(dispid::AddChildObject, Qvapp, ContainerID, ParentID, ParentMember, ChildID, ChildMember);
}

int32_t AOServerInterface::get_ParentHWnd() {
  // Read from the server each time, so a handle set through another interface of the object is
  // seen here as well.
  return com::CLng(invoke(dispid::ParentHWnd, com::invoke_get, {}));
}

void AOServerInterface::put_ParentHWnd(int32_t value) {
  com::Variant args[] = {com::Variant(value)};
  // Goes through invoke like the other writes, so the server is held while it takes the new value.
  invoke(dispid::ParentHWnd, com::invoke_let, args);
}

}  // namespace templatelib
