// TemplateLib.AOOPCItems: an instance's OPC items keyed by ItemPropertyName (see I_AOOPCItems),
// with the shared IAOOPCItems. Only the library makes one.
#pragma once

#include <string>

#include "com/collection.h"
#include "com/facet.h"
#include "com/object.h"
#include "interfaces/templatelib_instances.h"
#include "model/AOProperties.h"

namespace templatelib {

// Wraps a generic collection of items and gives it typed access through a default and a shared
// interface. Both work on the same collection, so an item added or removed through one is added or
// removed for the other. The list also has a property list of its own, apart from the one each
// AOOPCItem creates.
class AOOPCItems final : public com::Object<AOOPCItems, qv::I_AOOPCItems> {
 public:
  com::Ptr<qv::I_AOOPCItem> Add(const std::string &item_name, const std::string &property_name,
                                const std::string &property_description, const std::string &definition,
                                int32_t item_type) override;
  com::Ptr<qv::I_AOOPCItem> get_Item(const com::Variant &index) override;
  int32_t get_Count() override { return items_->get_Count(); }
  void Remove(const com::Variant &index) override { items_->Remove(index); }
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return items_->get_NewEnum(); }
  com::Ptr<qv::I_AOProperties> get_MiscProperties() override { return misc_properties_; }

  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOOPCItems::iid ? &shared_ : nullptr;
  }

 private:
  struct Shared final : com::Facet<qv::IAOOPCItems> {
    explicit Shared(AOOPCItems &list) : Facet(*list.unknown()), list_(list) {}
    // Add, get_Item and get_MiscProperties return shared interface types that differ from the
    // outer class's, so they need bodies of their own; get_Count and Remove have matching types
    // and forward directly.
    com::Ptr<qv::IAOOPCItem> Add(const std::string &item_name, const std::string &property_name,
                                 const std::string &property_description, const std::string &definition,
                                 int32_t item_type) override;
    com::Ptr<qv::IAOOPCItem> get_Item(const com::Variant &index) override;
    int32_t get_Count() override { return list_.get_Count(); }
    void Remove(const com::Variant &index) override { list_.Remove(index); }
    void Unused() override;
    com::Ptr<qv::IAOProperties> get_MiscProperties() override;
    // A plain reference is enough, since the facet is a member of the list and cannot outlive it.
    AOOPCItems &list_;
  };

  com::Ptr<com::Collection> items_ = com::make<com::Collection>();
  com::Ptr<AOProperties> misc_properties_ = com::make<AOProperties>();
  Shared shared_{*this};
};

}  // namespace templatelib
