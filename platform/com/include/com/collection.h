// Basic's Collection: items in order, each with an optional text key compared in any case,
// addressed by 1-based position or key. Errors: 457 for a key already there (nothing is added),
// 5 for a key not there or for before and after both given, 9 for a position outside 1 to Count.
#pragma once

#include <string>
#include <vector>

#include "com/enumerator.h"
#include "com/object.h"

namespace com {

class ICollection : public IDispatch {
 public:
  QV_COM_INTERFACE("{7BDCC6A7-CDA9-45D4-B317-C6E70E2AEA78}")
  // Adds item at the end, or before or after the item that a position or key names.
  virtual void Add(const Variant &item, const Variant &key, const Variant &before, const Variant &after) = 0;
  // The default member.
  virtual Variant get_Item(const Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const Variant &index) = 0;
  virtual Ptr<IEnumVariant> get_NewEnum() = 0;
};

class Collection final : public Object<Collection, ICollection> {
 public:
  void Add(const Variant &item, const Variant &key = Variant::missing(), const Variant &before = Variant::missing(),
           const Variant &after = Variant::missing()) override;
  Variant get_Item(const Variant &index) override;
  int32_t get_Count() override { return static_cast<int32_t>(entries_.size()); }
  void Remove(const Variant &index) override;
  Ptr<IEnumVariant> get_NewEnum() override;

 private:
  struct Entry {
    Variant item;
    std::string key;  // in lower case; empty for none
  };
  // The position (0-based) of the item a 1-based position or a key names.
  size_t position_of(const Variant &index) const;

  std::vector<Entry> entries_;
};

}  // namespace com
