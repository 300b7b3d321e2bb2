/*
 * Keeps a node's children in the order they were added, each under its template's ID in lower
 * case. A child can be looked up by that key or by 1-based position, both resolved in position_of.
 * Adding and removing swallow run-time errors, while get_Item lets them through.
 */
#include "instances/AOIObjects.h"

#include <algorithm>

#include "com/basic.h"
#include "com/error.h"
#include "instances/AOIObject.h"

namespace templatelib {

AOIObjects::AOIObjects() = default;

AOIObjects::~AOIObjects() = default;

// Always returns a node, even when Parent or AO is Nothing; that node is then neither linked nor
// listed.
com::Ptr<AOIObject> AOIObjects::Add(const com::Ptr<qv::I_AOObject> &AO, const com::Ptr<AOIObject> &Parent) {
  com::Ptr<AOIObject> node = com::make<AOIObject>();
  try {
    if (!Parent || !AO) com::raise(com::err::object_not_set, "AOIObjects");
    node->put_Qvapp(Parent->get_Qvapp());
    node->putref_Parent(Parent);
    node->putref_AppObject(AO);
    node->put_ContainerID(AO->IsContainer() ? AO->get_ID() : Parent->get_ContainerID());
    node->putref_GenerateHandle(Parent->get_GenerateHandle());
    node->putref_Server(Parent->get_Server());
    std::string key = com::LCase(AO->get_ID());
    // IDs Pump and PUMP share one key. The first node keeps its place, and the later one is
    // returned without being listed.
    bool taken = std::any_of(items_.begin(), items_.end(), [&](const Entry &entry) { return entry.key == key; });
    if (!taken) items_.push_back({std::move(key), node});
  } catch (const com::Error &) {
    // The node goes back as far as it was set up.
  }
  return node;
}

// The type of the index decides: the text "2" is a key, the number 2 is the second item. A missing
// key and a position out of range raise different errors.
size_t AOIObjects::position_of(const com::Variant &index) const {
  if (index.type() == com::VarType::String) {
    std::string key = com::LCase(com::CStr(index));
    auto found = std::find_if(items_.begin(), items_.end(), [&](const Entry &entry) { return entry.key == key; });
    if (found == items_.end()) com::raise(com::err::invalid_call, "AOIObjects");
    return static_cast<size_t>(found - items_.begin());
  }
  int32_t position = com::CLng(index);
  if (position < 1 || position > get_Count()) com::raise(com::err::subscript, "AOIObjects");
  // Position 1 is element 0; the check above keeps the result inside the vector.
  return static_cast<size_t>(position - 1);
}

com::Ptr<AOIObject> AOIObjects::get_Item(const com::Variant &vntIndexKey) const {
  return items_[position_of(vntIndexKey)].item;
}

// Later items move down one position, so a loop that removes by rising position would skip some.
void AOIObjects::Remove(const com::Variant &vntIndexKey) {
  try {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position_of(vntIndexKey)));
  } catch (const com::Error &) {
    // Removing what is not there does nothing.
  }
}

// A copy with its own references, so a caller may change the list while walking the result.
std::vector<com::Ptr<AOIObject>> AOIObjects::NewEnum() const {
  std::vector<com::Ptr<AOIObject>> items;
  items.reserve(items_.size());
  for (const Entry &entry : items_) items.push_back(entry.item);
  return items;
}

}  // namespace templatelib
