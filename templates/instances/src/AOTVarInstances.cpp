/*
 * Keeps a template's variable values, one entry for each base ID, and updates an entry in place
 * when the same ID is added again. The default lookups answer Nothing or a marker text for an
 * unknown ID, while the shared lookup raises.
 */
#include "instances/AOTVarInstances.h"

#include "instances/AOTVarInstance.h"
#include "keyed_items.h"
#include "templatelib/ao_constants.h"

namespace templatelib {

com::Ptr<qv::I_AOTVarInstance> AOTVarInstances::Add(const std::string &name, const std::string &value,
                                                    const std::string &base_id) {
  // An existing entry is reused, so references that clients already hold see the new name and
  // value.
  com::Ptr<qv::I_AOTVarInstance> entry = get_Item(com::Variant(base_id));
  if (!entry) {
    com::Ptr<AOTVarInstance> made = com::make<AOTVarInstance>();
    // Only a new entry gets the marker, which stands for no waiting value.
    made->put_NewValue(std::string(no_value_marker));
    items_->Add(com::Variant(made->dispatch()), com::Variant(base_id));
    entry = made;
  }
  // An entry that is there already keeps the value a client is waiting to have stored.
  entry->put_Name(name);
  entry->put_Value(value);
  entry->put_BaseID(base_id);
  return entry;
}

com::Ptr<qv::I_AOTVarInstance> AOTVarInstances::get_Item(const com::Variant &index) {
  return item_or_nothing<qv::I_AOTVarInstance>(*items_, index);
}

// An unknown ID gives the marker text, which a caller can tell from a stored empty value.
std::string AOTVarInstances::ReturnValue(const std::string &base_id) {
  com::Ptr<qv::I_AOTVarInstance> entry = get_Item(com::Variant(base_id));
  return entry ? entry->get_Value() : std::string(no_value_marker);
}

com::Ptr<qv::IAOTVarInstance> AOTVarInstances::Shared::Add(const std::string &name, const std::string &value,
                                                           const std::string &base_id) {
  return com::query<qv::IAOTVarInstance>(list_.Add(name, value, base_id));
}

// Reads the collection directly, because the default get_Item would turn a missing entry into
// Nothing.
com::Ptr<qv::IAOTVarInstance> AOTVarInstances::Shared::get_Item(const com::Variant &index) {
  return item_at<qv::IAOTVarInstance>(*list_.items_, index);
}

void AOTVarInstances::Shared::Unused() { enumeration_not_provided(); }

}  // namespace templatelib
