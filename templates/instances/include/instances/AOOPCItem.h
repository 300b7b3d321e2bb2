// TemplateLib.AOOPCItem: one tag of an instance's generated record (see I_AOOPCItem), with the
// shared IAOOPCItem. Only the library makes and fills one, through the put_ of each text.
#pragma once

#include <string>

#include "com/facet.h"
#include "com/object.h"
#include "interfaces/templatelib_instances.h"
#include "model/AOProperties.h"

namespace templatelib {

// Keeps the four texts of a tag in one object and serves them through two interfaces. The default
// interface reads the fields directly, while the shared one is a nested facet that calls the outer
// getters. A text set through a put_ is therefore seen by both on the next read, with nothing to
// keep in step.
class AOOPCItem final : public com::Object<AOOPCItem, qv::I_AOOPCItem> {
 public:
  std::string get_ItemPropertyDescription() override { return property_description_; }
  std::string get_ItemPropertyName() override { return property_name_; }
  std::string get_ItemName() override { return item_name_; }
  int32_t get_ItemType() override { return qv::QorvTag; }
  com::Ptr<qv::I_AOProperties> get_MiscProperties() override { return misc_properties_; }
  std::string get_ItemDefinition() override { return definition_; }

  // The library's setters.
  void put_ItemPropertyDescription(const std::string &text) { property_description_ = text; }
  void put_ItemPropertyName(const std::string &name) { property_name_ = name; }
  void put_ItemName(const std::string &name) { item_name_ = name; }
  void put_ItemDefinition(const std::string &text) { definition_ = text; }

  // Yields the address of the member facet for the shared IID and null for any other; no reference
  // is added here.
  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOOPCItem::iid ? &shared_ : nullptr;
  }

 private:
  struct Shared final : com::Facet<qv::IAOOPCItem> {
    explicit Shared(AOOPCItem &item) : Facet(*item.unknown()), item_(item) {}
    std::string get_ItemPropertyDescription() override { return item_.get_ItemPropertyDescription(); }
    std::string get_ItemPropertyName() override { return item_.get_ItemPropertyName(); }
    std::string get_ItemName() override { return item_.get_ItemName(); }
    int32_t get_ItemType() override { return item_.get_ItemType(); }
    // Not forwarded inline like its neighbours, because the outer getter returns I_AOProperties
    // and this one must return IAOProperties.
    com::Ptr<qv::IAOProperties> get_MiscProperties() override;
    std::string get_ItemDefinition() override { return item_.get_ItemDefinition(); }
    AOOPCItem &item_;
  };

  std::string property_description_, property_name_, item_name_, definition_;
  com::Ptr<AOProperties> misc_properties_ = com::make<AOProperties>();
  // Members are initialised in declaration order, so the texts and the property list exist before
  // the facet receives *this.
  Shared shared_{*this};
};

}  // namespace templatelib
