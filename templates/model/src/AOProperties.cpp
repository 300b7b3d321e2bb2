/*
 * Makes property objects and files them by name, storing each as a dispatch pointer that get_Item
 * queries back to the property interface.
 */
#include "model/AOProperties.h"

#include "model/AOProperty.h"

namespace templatelib {

com::Ptr<qv::I_AOProperty> AOProperties::Add(const std::string &name, const std::string &value) {
  com::Ptr<AOProperty> property = com::make<AOProperty>();
  property->put_Name(name);
  property->put_Value(value);
  // The name serves as the key too. Unlike AOObjects::Add, this does not remove an earlier entry
  // of that key first.
  items_->Add(com::Variant(property->dispatch()), com::Variant(name));
  return property;
}

com::Ptr<qv::I_AOProperty> AOProperties::get_Item(const com::Variant &index) {
  return com::query<qv::I_AOProperty>(items_->get_Item(index).object());
}

com::Ptr<qv::IAOProperty> AOProperties::Shared::Add(const std::string &name, const std::string &value) {
  return com::query<qv::IAOProperty>(list_.Add(name, value));
}

com::Ptr<qv::IAOProperty> AOProperties::Shared::get_Item(const com::Variant &index) {
  return com::query<qv::IAOProperty>(list_.get_Item(index));
}

}  // namespace templatelib
