/*
 * Builds OPC items and keeps them in a collection keyed by property name, so an item is found by
 * that name or by position. The shared facet calls the default methods and converts their results
 * with com::query, so both interfaces work on one list.
 */
#include "instances/AOOPCItems.h"

#include "instances/AOOPCItem.h"
#include "keyed_items.h"

namespace templatelib {

// The item is filled before it is listed, so the list never holds a half-set one. With two items
// for property "Level", the first stays listed and the second is returned but cannot be found
// through get_Item.
com::Ptr<qv::I_AOOPCItem> AOOPCItems::Add(const std::string &item_name, const std::string &property_name,
                                          const std::string &property_description, const std::string &definition,
                                          int32_t /*item_type: every item is a QorvTag*/) {
  com::Ptr<AOOPCItem> item = com::make<AOOPCItem>();
  item->put_ItemName(item_name);
  item->put_ItemPropertyName(property_name);
  item->put_ItemPropertyDescription(property_description);
  item->put_ItemDefinition(definition);
  try {
    // The key is fixed here: a later change of the item's property name does not rekey it.
    items_->Add(com::Variant(item->dispatch()), com::Variant(property_name));
  } catch (const com::Error &error) {
    // A second item of one field stays out of the list; the caller still gets it.
    if (error.number() != com::err::duplicate_key) throw;
  }
  return item;
}

com::Ptr<qv::I_AOOPCItem> AOOPCItems::get_Item(const com::Variant &index) {
  return item_at<qv::I_AOOPCItem>(*items_, index);
}

com::Ptr<qv::IAOOPCItem> AOOPCItems::Shared::Add(const std::string &item_name, const std::string &property_name,
                                                 const std::string &property_description,
                                                 const std::string &definition, int32_t item_type) {
  return com::query<qv::IAOOPCItem>(list_.Add(item_name, property_name, property_description, definition, item_type));
}

com::Ptr<qv::IAOOPCItem> AOOPCItems::Shared::get_Item(const com::Variant &index) {
  return com::query<qv::IAOOPCItem>(list_.get_Item(index));
}

void AOOPCItems::Shared::Unused() { enumeration_not_provided(); }

com::Ptr<qv::IAOProperties> AOOPCItems::Shared::get_MiscProperties() {
  return com::query<qv::IAOProperties>(list_.get_MiscProperties());
}

}  // namespace templatelib
