// A template of another class than the library's: it carries IAOObject but not the library's
// default interface, as an object a plug-in made itself would.
#pragma once

#include <string>

#include "com/object.h"
#include "interfaces/qorv7defns.h"

namespace servertest {

// Stands in for a template that did not come from the library. It implements IAOObject with stubs:
// a getter answers the empty value of its type ("", 0, False, a null pointer or an empty Variant)
// and a setter drops what it is given, so nothing put here can be read back. The object keeps no
// state, and calls may come in any order. IAOObject is the one interface it names, so a server
// that needs the library's own I_AOObject behind the pointer can tell it from a library template.
class ForeignTemplate final : public com::Object<ForeignTemplate, qv::IAOObject> {
 public:
  std::string get_ID() override { return {}; }
  void put_ID(const std::string &) override {}
  std::string get_ClassName() override { return {}; }
  void put_ClassName(const std::string &) override {}
  std::string get_Description() override { return {}; }
  void put_Description(const std::string &) override {}
  // A null pointer, not an empty collection: code that walks the variables without testing the
  // pointer fails on this object.
  com::Ptr<qv::IAOTVariables> get_Variables() override { return {}; }
  int32_t get_ObjectType() override { return {}; }
  void put_ObjectType(int32_t) override {}
  std::string get_DefaultInstances() override { return {}; }
  void put_DefaultInstances(const std::string &) override {}
  com::Ptr<qv::IAOProperties> get_Properties() override { return {}; }
  com::Ptr<qv::IAOTVariable> FindVariable(const std::string &) override { return {}; }
  com::Variant TvarsUsedInConfig() override { return {}; }
  bool IsContainer() override { return {}; }
  // The two flags have no names and are not written, so the caller's variables keep the values
  // they came with.
  std::string DisplayName(bool &, bool &) override { return {}; }
  std::string ReturnAOClass(com::Variant &) override { return {}; }
  // Refuses every name and leaves the message as it was, so a caller sees False without a reason.
  bool ValidName(const std::string &, std::string &) override { return {}; }
  std::string get_InstanceBaseName() override { return {}; }
  void put_InstanceBaseName(const std::string &) override {}
  std::string get_InstanceDescription() override { return {}; }
  void put_InstanceDescription(const std::string &) override {}
  std::string get_InstanceKey() override { return {}; }
  void put_InstanceKey(const std::string &) override {}
  std::string get_InstanceDisableFlagField() override { return {}; }
  void put_InstanceDisableFlagField(const std::string &) override {}
  com::Variant VariablesAsList() override { return {}; }
  std::string get_GroupDescription() override { return {}; }
  void put_GroupDescription(const std::string &) override {}
  std::string get_ClassClosedIcon() override { return {}; }
  void put_ClassClosedIcon(const std::string &) override {}
  std::string get_ClassOpenedIcon() override { return {}; }
  void put_ClassOpenedIcon(const std::string &) override {}
  std::string get_InstanceClosedIcon() override { return {}; }
  void put_InstanceClosedIcon(const std::string &) override {}
  std::string get_InstanceOpenedIcon() override { return {}; }
  void put_InstanceOpenedIcon(const std::string &) override {}
  std::string get_ParameterString() override { return {}; }
  void put_ParameterString(const std::string &) override {}
  std::string get_HTMLPropertyPage() override { return {}; }
  std::string get_DisableVariable() override { return {}; }
  void put_DisableVariable(const std::string &) override {}
  std::string get_DisableValue() override { return {}; }
  void put_DisableValue(const std::string &) override {}
  int32_t get_IAddressOffset() override { return {}; }
  void put_IAddressOffset(int32_t) override {}
  // Answers 0, which the library's AOObject does not: its getter gives 1 for anything not above 0.
  int32_t get_IAddressMultiplier() override { return {}; }
  void put_IAddressMultiplier(int32_t) override {}
  std::string get_Member() override { return {}; }
  void put_Member(const std::string &) override {}
  std::string get_Qvapp() override { return {}; }
  void put_Qvapp(const std::string &) override {}
};

}  // namespace servertest
