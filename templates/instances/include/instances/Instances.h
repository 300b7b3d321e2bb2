// TemplateLib.Instances: an object's instances (see I_Instances), in two indexes over the same
// objects: by InstanceKey in ascending InstanceNumber, and by "I" and the number (instance 12
// under I12). The shared IAOInstances raises where the default lookups answer Nothing and a
// Remove of nothing does nothing.
#pragma once

#include <string>

#include "com/collection.h"
#include "com/facet.h"
#include "com/object.h"
#include "interfaces/templatelib_instances.h"

namespace templatelib {

class Instances final : public com::Object<Instances, qv::I_Instances> {
 public:
  com::Ptr<qv::I_Instance> Add(const std::string &key, int32_t number, const std::string &base_name,
                               const std::string &description, int32_t disabled) override;
  com::Ptr<qv::I_Instance> get_Item(const com::Variant &index) override;
  int32_t get_Count() override { return by_key_->get_Count(); }
  void Remove(const com::Variant &index) override;
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return by_key_->get_NewEnum(); }
  int32_t LastInstanceNumber() override;
  com::Ptr<qv::I_Instance> get_ItemByIndex(const com::Variant &number) override;

  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOInstances::iid ? &shared_ : nullptr;
  }

 private:
  struct Shared final : com::Facet<qv::IAOInstances> {
    explicit Shared(Instances &list) : Facet(*list.unknown()), list_(list) {}
    com::Ptr<qv::IAOInstance> Add(const std::string &key, int32_t number, const std::string &base_name,
                                  const std::string &description, int32_t disabled) override;
    com::Ptr<qv::IAOInstance> get_Item(const com::Variant &index) override;
    int32_t get_Count() override { return list_.get_Count(); }
    void Remove(const com::Variant &index) override { list_.remove(index); }
    void Unused() override;
    int32_t LastInstanceNumber() override { return list_.LastInstanceNumber(); }
    com::Ptr<qv::IAOInstance> get_ItemByIndex(const com::Variant &number) override;
    Instances &list_;
  };

  // The key a new instance gets: key itself when it is free, else key, "_" and the count (or
  // the first number above it that makes a free key).
  std::string unique_key(const std::string &key);
  // The 1-based position before which an instance of that number belongs; 0 for the end.
  int32_t position_for(int32_t number);
  // Takes the instance at a key or position out of both indexes; 5 or 9 when there is none.
  void remove(const com::Variant &index);

  com::Ptr<com::Collection> by_key_ = com::make<com::Collection>();
  com::Ptr<com::Collection> by_number_ = com::make<com::Collection>();
  Shared shared_{*this};
};

}  // namespace templatelib
