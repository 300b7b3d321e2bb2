// TemplateLib.Instance: one numbered instance of an instantiated object (see I_Instance), with
// the shared IAOInstance. Only Instances.Add makes one.
#pragma once

#include <cstdint>
#include <string>

#include "com/facet.h"
#include "com/object.h"
#include "interfaces/templatelib_instances.h"

namespace templatelib {

// Holds one instance as plain stored fields and offers the same data under two interfaces: the
// default one, and the shared IAOInstance served by a nested facet. The facet keeps no data of its
// own, so a change made through either interface shows through both. Setters store what they are
// given without checking it. The variable values and OPC items are Nothing until a putref call
// sets them. An instance has no link to the list that holds it, so a new key or number stored here
// does not move or rekey it there.
class Instance final : public com::Object<Instance, qv::I_Instance> {
 public:
  int32_t get_InstanceNumber() override { return number_; }
  void put_InstanceNumber(int32_t number) override { number_ = number; }
  std::string get_InstanceBaseName() override { return base_name_; }
  void put_InstanceBaseName(const std::string &name) override { base_name_ = name; }
  std::string get_InstanceDescription() override { return description_; }
  void put_InstanceDescription(const std::string &description) override { description_ = description; }
  std::string get_InstanceKey() override { return key_; }
  void put_InstanceKey(const std::string &key) override { key_ = key; }
  int32_t get_InstanceDisabled() override { return disabled_; }
  void put_InstanceDisabled(int32_t disabled) override { disabled_ = disabled; }
  std::string DisplayName(bool &use_description) override;
  com::Ptr<qv::I_AOTVarInstances> get_TemplateVariableInstances() override { return values_; }
  void putref_TemplateVariableInstances(const com::Ptr<qv::I_AOTVarInstances> &values) override { values_ = values; }
  std::string get_NewInstanceDescription() override { return new_description_; }
  void put_NewInstanceDescription(const std::string &description) override { new_description_ = description; }
  com::Ptr<qv::I_AOOPCItems> get_OPCItems() override { return opc_items_; }
  void putref_OPCItems(const com::Ptr<qv::I_AOOPCItems> &items) override { opc_items_ = items; }

  // Answers for the shared identifier alone and gives nullptr for any other. The pointer leads to
  // a member, so it is good only while the instance lives, and no reference is added here.
  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOInstance::iid ? &shared_ : nullptr;
  }

 private:
  // Scalars and texts pass straight through to the instance. The two object properties change
  // interface on the way, so their bodies stand in the source file.
  struct Shared final : com::Facet<qv::IAOInstance> {
    // unknown() can be called here because the com::Object base is constructed before the members.
    explicit Shared(Instance &instance) : Facet(*instance.unknown()), o_(instance) {}
    int32_t get_InstanceNumber() override { return o_.get_InstanceNumber(); }
    void put_InstanceNumber(int32_t number) override { o_.put_InstanceNumber(number); }
    std::string get_InstanceBaseName() override { return o_.get_InstanceBaseName(); }
    void put_InstanceBaseName(const std::string &name) override { o_.put_InstanceBaseName(name); }
    std::string get_InstanceDescription() override { return o_.get_InstanceDescription(); }
    void put_InstanceDescription(const std::string &text) override { o_.put_InstanceDescription(text); }
    std::string get_InstanceKey() override { return o_.get_InstanceKey(); }
    void put_InstanceKey(const std::string &key) override { o_.put_InstanceKey(key); }
    int32_t get_InstanceDisabled() override { return o_.get_InstanceDisabled(); }
    void put_InstanceDisabled(int32_t disabled) override { o_.put_InstanceDisabled(disabled); }
    std::string DisplayName(bool &use_description) override { return o_.DisplayName(use_description); }
    com::Ptr<qv::IAOTVarInstances> get_TemplateVariableInstances() override;
    void putref_TemplateVariableInstances(const com::Ptr<qv::IAOTVarInstances> &values) override;
    std::string get_NewInstanceDescription() override { return o_.get_NewInstanceDescription(); }
    void put_NewInstanceDescription(const std::string &text) override { o_.put_NewInstanceDescription(text); }
    com::Ptr<qv::IAOOPCItems> get_OPCItems() override;
    void putref_OPCItems(const com::Ptr<qv::IAOOPCItems> &items) override;
    // A plain reference, since the facet is a member and ends with its instance; a counted pointer
    // would make the instance keep itself alive.
    Instance &o_;
  };

  // disabled_ keeps the very number it was given; it is not reduced to 0 or 1.
  int32_t number_ = 0, disabled_ = 0;
  std::string base_name_, description_, key_, new_description_;
  com::Ptr<qv::I_AOTVarInstances> values_;
  com::Ptr<qv::I_AOOPCItems> opc_items_;
  Shared shared_{*this};
};

}  // namespace templatelib
