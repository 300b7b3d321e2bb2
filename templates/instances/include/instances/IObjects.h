// TemplateLib.IObjects: instantiated objects keyed by InstanceID (see I_IObjects), with the
// shared IAOIObjects; both raise when a lookup finds nothing.
#pragma once

#include <string>

#include "com/collection.h"
#include "com/facet.h"
#include "com/object.h"
#include "interfaces/templatelib_instances.h"

namespace templatelib {

class IObject;

class IObjects final : public com::Object<IObjects, qv::I_IObjects> {
 public:
  com::Ptr<qv::I_IObject> Add(const std::string &instance_id, const std::string &base_name, const std::string &qvapp,
                              const com::Ptr<qv::I_AOObject> &app_object, const std::string &parent_id,
                              int32_t parent_number, bool data_available) override;
  com::Ptr<qv::I_IObject> get_Item(const com::Variant &index) override;
  int32_t get_Count() override { return items_->get_Count(); }
  void Remove(const com::Variant &index) override { items_->Remove(index); }
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return items_->get_NewEnum(); }

  // The library's own: adds a copy of object (its identity, template, parent and instance flag)
  // that shares object's Instances; nothing for Nothing, 457 for an InstanceID already there.
  void AddIObject(const com::Ptr<qv::I_IObject> &object);

  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOIObjects::iid ? &shared_ : nullptr;
  }

 private:
  struct Shared final : com::Facet<qv::IAOIObjects> {
    explicit Shared(IObjects &list) : Facet(*list.unknown()), list_(list) {}
    com::Ptr<qv::IAOIObject> Add(const std::string &instance_id, const std::string &base_name,
                                 const std::string &qvapp, com::Ptr<qv::IAOObject> &app_object,
                                 const std::string &parent_id, int32_t parent_number, bool data_available) override;
    com::Ptr<qv::IAOIObject> get_Item(const com::Variant &index) override;
    int32_t get_Count() override { return list_.get_Count(); }
    void Remove(const com::Variant &index) override { list_.Remove(index); }
    IObjects &list_;
  };

  com::Ptr<IObject> add(const std::string &instance_id, const std::string &base_name, const std::string &qvapp,
                        const com::Ptr<qv::I_AOObject> &app_object, const std::string &parent_id,
                        int32_t parent_number, bool data_available);

  com::Ptr<com::Collection> items_ = com::make<com::Collection>();
  Shared shared_{*this};
};

}  // namespace templatelib
