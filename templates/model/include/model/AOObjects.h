// TemplateLib.AOObjects: templates in order, each keyed by its ID and member name joined (see
// I_AOObjects), with the shared interface IAOObjects.
#pragma once

#include "com/collection.h"
#include "com/facet.h"
#include "com/object.h"
#include "interfaces/templatelib.h"

namespace templatelib {

class AOObjects final : public com::Object<AOObjects, qv::I_AOObjects> {
 public:
  // Never fails: a template whose key is there already replaces it at the end.
  com::Ptr<qv::I_AOObject> Add(const com::Ptr<qv::I_AOObject> &object) override;
  com::Ptr<qv::I_AOObject> get_Item(const com::Variant &index) override;
  int32_t get_Count() override { return items_->get_Count(); }
  void Remove(const com::Variant &index) override { items_->Remove(index); }
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return items_->get_NewEnum(); }

  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOObjects::iid ? &shared_ : nullptr;
  }

 private:
  struct Shared final : com::Facet<qv::IAOObjects> {
    explicit Shared(AOObjects &list) : Facet(*list.unknown()), list_(list) {}
    com::Ptr<qv::IAOObject> Add(const com::Ptr<qv::IAOObject> &object) override;
    com::Ptr<qv::IAOObject> get_Item(const com::Variant &index) override;
    int32_t get_Count() override { return list_.get_Count(); }
    void Remove(const com::Variant &index) override { list_.Remove(index); }
    AOObjects &list_;
  };

  com::Ptr<com::Collection> items_ = com::make<com::Collection>();
  Shared shared_{*this};
};

}  // namespace templatelib
