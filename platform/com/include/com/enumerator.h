// Enumerators of Variants, which NewEnum members hand out and For Each walks.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "com/hresult.h"
#include "com/member_table.h"

namespace com {

class IEnumVariant : public IDispatch {
 public:
  QV_COM_INTERFACE("{00020404-0000-0000-C000-000000000046}")
  // Up to count items from the current position into items, as an array (0 To fetched - 1);
  // S_FALSE when fewer than count were left.
  virtual HResult Next(int32_t count, Variant &items, int32_t &fetched) = 0;
  // S_FALSE when fewer than count were left to skip.
  virtual HResult Skip(int32_t count) = 0;
  virtual HResult Reset() = 0;
  // A second enumerator at the same position.
  virtual Ptr<IEnumVariant> Clone() = 0;
};

// An enumerator over items, in their order.
Ptr<IEnumVariant> enumerate(std::vector<Variant> items);

// For Each item In collection: walks the enumerator that the collection's NewEnum member gives
// (438 when it has none).
void for_each(const Variant &collection, const std::function<void(const Variant &item)> &body);

}  // namespace com
