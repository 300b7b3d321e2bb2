// Lookups in the automation layer's keyed collection that the instance collections share.
#pragma once

#include "com/collection.h"
#include "com/error.h"

namespace templatelib {

// The answer of the shared interfaces' enumeration member, which the library does not provide.
[[noreturn]] inline void enumeration_not_provided() { com::raise(445); }

// The item at a 1-based position or under a key, as I; 5 or 9 when there is none.
template <class I>
com::Ptr<I> item_at(com::Collection &items, const com::Variant &index) {
  return com::query<I>(items.get_Item(index).object());
}

// The same, Nothing when there is none.
template <class I>
com::Ptr<I> item_or_nothing(com::Collection &items, const com::Variant &index) {
  try {
    return item_at<I>(items, index);
  } catch (const com::Error &) {
    return nullptr;
  }
}

}  // namespace templatelib
