/*
 * Files template objects under their ID followed by their member, so one template placed at two
 * members has two entries, while the same pair again replaces the earlier entry.
 */
#include "model/AOObjects.h"

namespace templatelib {

com::Ptr<qv::I_AOObject> AOObjects::Add(const com::Ptr<qv::I_AOObject> &object) {
  if (!object) return object;
  try {
    com::Variant key(object->get_ID() + object->get_Member());
    // The old entry is removed before the add; finding none is the normal case for a new key, so
    // that error is dropped.
    try {
      items_->Remove(key);
    } catch (const com::Error &) {
    }
    items_->Add(com::Variant(object), key);
  } catch (const com::Error &) {
  }
  return object;
}

com::Ptr<qv::I_AOObject> AOObjects::get_Item(const com::Variant &index) {
  return com::query<qv::I_AOObject>(items_->get_Item(index).object());
}

com::Ptr<qv::IAOObject> AOObjects::Shared::Add(const com::Ptr<qv::IAOObject> &object) {
  return com::query<qv::IAOObject>(list_.Add(com::query<qv::I_AOObject>(object)));
}

com::Ptr<qv::IAOObject> AOObjects::Shared::get_Item(const com::Variant &index) {
  return com::query<qv::IAOObject>(list_.get_Item(index));
}

}  // namespace templatelib
