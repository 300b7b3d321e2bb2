// The child nodes of a generation-tree node, in order of addition, each under the ID of its
// template (compared in any case). Private to the library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/variant.h"
#include "instances/library_object.h"
#include "interfaces/templatelib.h"

namespace templatelib {

class AOIObject;

class AOIObjects final : public LibraryObject<AOIObjects> {
 public:
  static constexpr com::Guid iid = com::Guid::of("{27513588-C4B3-4F3F-81AA-B08B4E4BA1E1}");

  AOIObjects();
  ~AOIObjects() override;

  // A new node for the template AO below Parent, filled from Parent and added under AO's ID. A
  // node that cannot be made raises its creation error; after that errors end the filling and
  // the node is returned as far as it was set up. A second node of one template is returned but
  // not added, so Children does not reach it.
  com::Ptr<AOIObject> Add(const com::Ptr<qv::I_AOObject> &AO, const com::Ptr<AOIObject> &Parent);
  // By template ID (a text) or by position from 1; 5 for a key that is not there, 9 for a
  // position outside 1 to Count.
  com::Ptr<AOIObject> get_Item(const com::Variant &vntIndexKey) const;
  int32_t get_Count() const { return static_cast<int32_t>(items_.size()); }
  // Removes the item a key or position names; nothing when there is none.
  void Remove(const com::Variant &vntIndexKey);
  // The items in order of addition.
  std::vector<com::Ptr<AOIObject>> NewEnum() const;

 private:
  struct Entry {
    std::string key;  // in lower case
    com::Ptr<AOIObject> item;
  };
  // The 0-based place of the item an index names; 5 or 9 when there is none.
  size_t position_of(const com::Variant &index) const;

  std::vector<Entry> items_;
};

}  // namespace templatelib
