// The typed proxy of a template that another process handed over, so that a plug-in can call
// it through IAOObject; handed back, it is the owner's own template again (the layer sends the
// remote object home), which UpdateObject and the other members taking a template rely on.
#include "com/typed_proxy.h"
#include "interfaces/qorv7defns.h"

namespace qv {
namespace {

// Each override passes its arguments unchanged to forward, and the member pointer in the angle
// brackets decides which remote member is called. That pointer must match the override it stands
// in: many members share a signature, so a line copied from get_ClassClosedIcon to
// get_ClassOpenedIcon with the old pointer still compiles and quietly reads the wrong icon. The
// class adds no fields, so nothing is cached here and reading a property twice makes two forwarded
// calls.
class AOObjectProxy final : public com::TypedProxy<IAOObject> {
 public:
  using TypedProxy::TypedProxy;
  std::string get_ID() override { return forward<&IAOObject::get_ID>(); }
  void put_ID(const std::string &id) override { forward<&IAOObject::put_ID>(id); }
  std::string get_ClassName() override { return forward<&IAOObject::get_ClassName>(); }
  void put_ClassName(const std::string &name) override { forward<&IAOObject::put_ClassName>(name); }
  std::string get_Description() override { return forward<&IAOObject::get_Description>(); }
  void put_Description(const std::string &description) override { forward<&IAOObject::put_Description>(description); }
  // Hands back an interface pointer rather than a text, and has no setter beside it: this proxy
  // lets a caller reach the variables object but not replace it. get_Properties follows the same
  // rule.
  com::Ptr<IAOTVariables> get_Variables() override { return forward<&IAOObject::get_Variables>(); }
  int32_t get_ObjectType() override { return forward<&IAOObject::get_ObjectType>(); }
  void put_ObjectType(int32_t type) override { forward<&IAOObject::put_ObjectType>(type); }
  // The count travels as text in both directions, unlike the int32_t of ObjectType. Nothing is
  // parsed here, so an empty or non-numeric text is passed on just as it was given.
  std::string get_DefaultInstances() override { return forward<&IAOObject::get_DefaultInstances>(); }
  void put_DefaultInstances(const std::string &count) override { forward<&IAOObject::put_DefaultInstances>(count); }
  com::Ptr<IAOProperties> get_Properties() override { return forward<&IAOObject::get_Properties>(); }
  com::Ptr<IAOTVariable> FindVariable(const std::string &name) override {
    return forward<&IAOObject::FindVariable>(name);
  }
  // The list comes back as a bare Variant whose shape is not checked here, so the caller has to
  // test what it holds before indexing it. VariablesAsList is the same.
  com::Variant TvarsUsedInConfig() override { return forward<&IAOObject::TvarsUsedInConfig>(); }
  bool IsContainer() override { return forward<&IAOObject::IsContainer>(); }
  // Both flags are non-const references and are forwarded as such, so a caller must supply
  // variables, not literals, and should be ready to find them changed after the call.
  std::string DisplayName(bool &use_description, bool &use_bullet) override {
    return forward<&IAOObject::DisplayName>(use_description, use_bullet);
  }
  // The class name is the return value, while object_type is a second channel by reference;
  // passing a local copy instead would lose whatever is written to it.
  std::string ReturnAOClass(com::Variant &object_type) override {
    return forward<&IAOObject::ReturnAOClass>(object_type);
  }
  // The answer comes in two parts, the bool and the text in error_message. Both have to come from
  // the same forwarded call, so the reference is passed through and not filled in here.
  bool ValidName(const std::string &name, std::string &error_message) override {
    return forward<&IAOObject::ValidName>(name, error_message);
  }
  std::string get_InstanceBaseName() override { return forward<&IAOObject::get_InstanceBaseName>(); }
  void put_InstanceBaseName(const std::string &text) override { forward<&IAOObject::put_InstanceBaseName>(text); }
  std::string get_InstanceDescription() override { return forward<&IAOObject::get_InstanceDescription>(); }
  void put_InstanceDescription(const std::string &text) override { forward<&IAOObject::put_InstanceDescription>(text); }
  std::string get_InstanceKey() override { return forward<&IAOObject::get_InstanceKey>(); }
  void put_InstanceKey(const std::string &text) override { forward<&IAOObject::put_InstanceKey>(text); }
  std::string get_InstanceDisableFlagField() override { return forward<&IAOObject::get_InstanceDisableFlagField>(); }
  void put_InstanceDisableFlagField(const std::string &text) override {
    forward<&IAOObject::put_InstanceDisableFlagField>(text);
  }
  com::Variant VariablesAsList() override { return forward<&IAOObject::VariablesAsList>(); }
  std::string get_GroupDescription() override { return forward<&IAOObject::get_GroupDescription>(); }
  void put_GroupDescription(const std::string &text) override { forward<&IAOObject::put_GroupDescription>(text); }
  std::string get_ClassClosedIcon() override { return forward<&IAOObject::get_ClassClosedIcon>(); }
  void put_ClassClosedIcon(const std::string &icon) override { forward<&IAOObject::put_ClassClosedIcon>(icon); }
  std::string get_ClassOpenedIcon() override { return forward<&IAOObject::get_ClassOpenedIcon>(); }
  void put_ClassOpenedIcon(const std::string &icon) override { forward<&IAOObject::put_ClassOpenedIcon>(icon); }
  std::string get_InstanceClosedIcon() override { return forward<&IAOObject::get_InstanceClosedIcon>(); }
  void put_InstanceClosedIcon(const std::string &icon) override { forward<&IAOObject::put_InstanceClosedIcon>(icon); }
  std::string get_InstanceOpenedIcon() override { return forward<&IAOObject::get_InstanceOpenedIcon>(); }
  void put_InstanceOpenedIcon(const std::string &icon) override { forward<&IAOObject::put_InstanceOpenedIcon>(icon); }
  std::string get_ParameterString() override { return forward<&IAOObject::get_ParameterString>(); }
  void put_ParameterString(const std::string &text) override { forward<&IAOObject::put_ParameterString>(text); }
  // Read-only through this proxy, unlike the text properties around it, which have a setter as
  // well.
  std::string get_HTMLPropertyPage() override { return forward<&IAOObject::get_HTMLPropertyPage>(); }
  // The variable and the value that go with disabling are separate properties, so changing both
  // takes two forwarded calls. Between them the template holds the new name with the old value.
  std::string get_DisableVariable() override { return forward<&IAOObject::get_DisableVariable>(); }
  void put_DisableVariable(const std::string &name) override { forward<&IAOObject::put_DisableVariable>(name); }
  std::string get_DisableValue() override { return forward<&IAOObject::get_DisableValue>(); }
  void put_DisableValue(const std::string &value) override { forward<&IAOObject::put_DisableValue>(value); }
  // Offset and multiplier pass as plain signed 32-bit numbers with no range check, so zero and
  // negative values are forwarded as well.
  int32_t get_IAddressOffset() override { return forward<&IAOObject::get_IAddressOffset>(); }
  void put_IAddressOffset(int32_t offset) override { forward<&IAOObject::put_IAddressOffset>(offset); }
  int32_t get_IAddressMultiplier() override { return forward<&IAOObject::get_IAddressMultiplier>(); }
  void put_IAddressMultiplier(int32_t multiplier) override { forward<&IAOObject::put_IAddressMultiplier>(multiplier); }
  std::string get_Member() override { return forward<&IAOObject::get_Member>(); }
  void put_Member(const std::string &member) override { forward<&IAOObject::put_Member>(member); }
  std::string get_Qvapp() override { return forward<&IAOObject::get_Qvapp>(); }
  void put_Qvapp(const std::string &qvapp) override { forward<&IAOObject::put_Qvapp>(qvapp); }
};

}  // namespace

// The class sits in an unnamed namespace, so no other source file can name it; this line ties it
// to IAOObject and is the way it comes into use.
QV_COM_PROXY(IAOObject, AOObjectProxy)

}  // namespace qv
