// TemplateLib.IObject: one instantiated template object (see I_IObject), with the shared
// IAOIObject. It owns an empty Instances from creation, which the library replaces with
// SetInstances.
#pragma once

#include <cstdint>
#include <string>

#include "com/facet.h"
#include "com/object.h"
#include "interfaces/templatelib_instances.h"

namespace templatelib {

// Holds the identity, parent, template and availability flags of one instantiated object, together
// with its collection of instances. The default interface works on the fields, and the shared one
// is a facet that goes through the outer methods, so both see one state. The two detail flags are
// stored as given but read back only in combination with the general data flag.
class IObject final : public com::Object<IObject, qv::I_IObject> {
 public:
  IObject();

  std::string get_InstanceID() override { return instance_id_; }
  void put_InstanceID(const std::string &id) override { instance_id_ = id; }
  std::string get_ParentInstanceID() override { return parent_id_; }
  void put_ParentInstanceID(const std::string &id) override { parent_id_ = id; }
  com::Ptr<qv::I_AOObject> get_AppObject() override { return app_object_; }
  // Keeps a pointer to the caller's template object, not a copy, so later changes to that object
  // are visible here.
  void putref_AppObject(const com::Ptr<qv::I_AOObject> &app_object) override { app_object_ = app_object; }
  std::string get_Qvapp() override { return qvapp_; }
  void put_Qvapp(const std::string &qvapp) override;
  int32_t get_ParentInstanceNumber() override { return parent_number_; }
  void put_ParentInstanceNumber(int32_t number) override { parent_number_ = number; }
  std::string get_InstanceBaseName() override { return base_name_; }
  void put_InstanceBaseName(const std::string &name) override { base_name_ = name; }
  // Hands out the current pointer. A caller that still holds the result from before a SetInstances
  // call goes on using the earlier collection.
  com::Ptr<qv::I_Instances> get_Instances() override { return instances_; }
  bool get_InstanceDataAvailable() override { return data_available_; }
  // Changes only this flag. Setting it to false makes both detail getters answer false but leaves
  // their stored flags alone, so setting it to true again brings back their former answers.
  void put_InstanceDataAvailable(bool available) override { data_available_ = available; }
  std::string ReturnInstantiatedNodeClass(com::Variant &object_type) override;
  std::string get_GroupDescription() override { return group_description_; }
  void put_GroupDescription(const std::string &description) override { group_description_ = description; }
  // True only when both flags are set. For example, after put_InstanceTVarDataAvailable(true) on a
  // new object this still gives false, because data_available_ starts as false; a later
  // put_InstanceDataAvailable(true) makes it true without a second call.
  bool get_InstanceTVarDataAvailable() override { return data_available_ && tvar_data_available_; }
  void put_InstanceTVarDataAvailable(bool available) override { tvar_data_available_ = available; }
  // Gated by the general flag in the same way, but independent of the variable flag: one detail
  // can be available while the other is not.
  bool get_OPCItemDataAvailable() override { return data_available_ && opc_data_available_; }
  void put_OPCItemDataAvailable(bool available) override { opc_data_available_ = available; }

  // The library's own: gives the object another Instances collection (shared, not copied).
  void SetInstances(const com::Ptr<qv::I_Instances> &instances) { instances_ = instances; }

  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOIObject::iid ? &shared_ : nullptr;
  }

 private:
  struct Shared final : com::Facet<qv::IAOIObject> {
    explicit Shared(IObject &object) : Facet(*object.unknown()), o_(object) {}
    std::string get_InstanceID() override { return o_.get_InstanceID(); }
    void put_InstanceID(const std::string &id) override { o_.put_InstanceID(id); }
    std::string get_ParentInstanceID() override { return o_.get_ParentInstanceID(); }
    void put_ParentInstanceID(const std::string &id) override { o_.put_ParentInstanceID(id); }
    com::Ptr<qv::IAOObject> get_AppObject() override;
    void putref_AppObject(const com::Ptr<qv::IAOObject> &app_object) override;
    std::string get_Qvapp() override { return o_.get_Qvapp(); }
    // Goes through the outer setter rather than writing qvapp_, so whatever that setter does to
    // the text holds for both interfaces.
    void put_Qvapp(const std::string &qvapp) override { o_.put_Qvapp(qvapp); }
    int32_t get_ParentInstanceNumber() override { return o_.get_ParentInstanceNumber(); }
    void put_ParentInstanceNumber(int32_t number) override { o_.put_ParentInstanceNumber(number); }
    std::string get_InstanceBaseName() override { return o_.get_InstanceBaseName(); }
    void put_InstanceBaseName(const std::string &name) override { o_.put_InstanceBaseName(name); }
    // The template and instances accessors exchange shared interface types where the outer class
    // uses the default ones, so these three cannot be simple forwards.
    com::Ptr<qv::IAOInstances> get_Instances() override;
    bool get_InstanceDataAvailable() override { return o_.get_InstanceDataAvailable(); }
    void put_InstanceDataAvailable(bool available) override { o_.put_InstanceDataAvailable(available); }
    std::string ReturnInstantiatedNodeClass(com::Variant &kind) override {
      return o_.ReturnInstantiatedNodeClass(kind);
    }
    std::string get_GroupDescription() override { return o_.get_GroupDescription(); }
    void put_GroupDescription(const std::string &text) override { o_.put_GroupDescription(text); }
    bool get_InstanceTVarDataAvailable() override { return o_.get_InstanceTVarDataAvailable(); }
    // Stores the raw flag, whereas the getter above returns the gated value; reading back straight
    // after a write of true can therefore give false.
    void put_InstanceTVarDataAvailable(bool available) override { o_.put_InstanceTVarDataAvailable(available); }
    bool get_OPCItemDataAvailable() override { return o_.get_OPCItemDataAvailable(); }
    void put_OPCItemDataAvailable(bool available) override { o_.put_OPCItemDataAvailable(available); }
    // Refers to the enclosing object without counting a reference; a counted one would make the
    // object keep itself alive.
    IObject &o_;
  };

  std::string instance_id_, parent_id_, qvapp_, base_name_, group_description_;
  com::Ptr<qv::I_AOObject> app_object_;
  int32_t parent_number_ = 0;
  bool data_available_ = false, tvar_data_available_ = false, opc_data_available_ = false;
  // Starts without an initialiser here, unlike the flags, and SetInstances stores its argument
  // unchecked, so a null passed there would be what get_Instances returns.
  com::Ptr<qv::I_Instances> instances_;
  // Kept last so that all the fields the facet reaches through the object are initialised before
  // it is.
  Shared shared_{*this};
};

}  // namespace templatelib
