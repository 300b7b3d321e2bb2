// TemplateLib.AOTVarInstances: one instance's variable values keyed by BaseID (see
// I_AOTVarInstances), with the shared IAOTVarInstances, whose Item raises where the default one
// answers Nothing.
#pragma once

#include <string>

#include "com/collection.h"
#include "com/facet.h"
#include "com/object.h"
#include "interfaces/templatelib_instances.h"

namespace templatelib {

// Stores variable values in one generic collection and offers it through a default interface and a
// nested shared facet. Count, Remove and ReturnValue on the facet run the outer methods, so they
// cannot drift apart. Add and get_Item are separate on the facet because they return the shared
// item type.
class AOTVarInstances final : public com::Object<AOTVarInstances, qv::I_AOTVarInstances> {
 public:
  com::Ptr<qv::I_AOTVarInstance> Add(const std::string &name, const std::string &value,
                                     const std::string &base_id) override;
  com::Ptr<qv::I_AOTVarInstance> get_Item(const com::Variant &index) override;
  int32_t get_Count() override { return items_->get_Count(); }
  void Remove(const com::Variant &index) override { items_->Remove(index); }
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return items_->get_NewEnum(); }
  std::string ReturnValue(const std::string &base_id) override;

  // Answers only for the shared IID, with the facet that lives inside this object; null means the
  // IID is not handled here.
  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOTVarInstances::iid ? &shared_ : nullptr;
  }

 private:
  struct Shared final : com::Facet<qv::IAOTVarInstances> {
    explicit Shared(AOTVarInstances &list) : Facet(*list.unknown()), list_(list) {}
    com::Ptr<qv::IAOTVarInstance> Add(const std::string &name, const std::string &value,
                                      const std::string &base_id) override;
    com::Ptr<qv::IAOTVarInstance> get_Item(const com::Variant &index) override;
    int32_t get_Count() override { return list_.get_Count(); }
    void Remove(const com::Variant &index) override { list_.Remove(index); }
    void Unused() override;
    std::string ReturnValue(const std::string &base_id) override { return list_.ReturnValue(base_id); }
    AOTVarInstances &list_;
  };

  // The only store of the entries: neither interface keeps a copy or a count, so there is nothing
  // else to update when an entry changes.
  com::Ptr<com::Collection> items_ = com::make<com::Collection>();
  Shared shared_{*this};
};

}  // namespace templatelib
