// TemplateLib.AOProperties: properties in order, each keyed by its name in any case. The items
// are the callers' objects, not copies.
#pragma once

#include <string>

#include "com/collection.h"
#include "com/facet.h"
#include "com/object.h"
#include "interfaces/templatelib.h"

namespace templatelib {

class AOProperties final : public com::Object<AOProperties, qv::I_AOProperties> {
 public:
  // A new property of that name and value at the end; 457 for a name already there.
  com::Ptr<qv::I_AOProperty> Add(const std::string &name, const std::string &value) override;
  // By name or 1-based position; 5 or 9 when nothing matches.
  com::Ptr<qv::I_AOProperty> get_Item(const com::Variant &index) override;
  int32_t get_Count() override { return items_->get_Count(); }
  void Remove(const com::Variant &index) override { items_->Remove(index); }
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return items_->get_NewEnum(); }

  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOProperties::iid ? &shared_ : nullptr;
  }

 private:
  struct Shared final : com::Facet<qv::IAOProperties> {
    explicit Shared(AOProperties &list) : Facet(*list.unknown()), list_(list) {}
    com::Ptr<qv::IAOProperty> Add(const std::string &name, const std::string &value) override;
    com::Ptr<qv::IAOProperty> get_Item(const com::Variant &index) override;
    int32_t get_Count() override { return list_.get_Count(); }
    void Remove(const com::Variant &index) override { list_.Remove(index); }
    AOProperties &list_;
  };

  com::Ptr<com::Collection> items_ = com::make<com::Collection>();
  Shared shared_{*this};
};

}  // namespace templatelib
