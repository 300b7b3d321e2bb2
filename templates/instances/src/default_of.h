// An object handed in through a shared interface, as the default interface the library keeps.
#pragma once

#include "com/error.h"
#include "com/unknown.h"

namespace templatelib {

// Nothing for Nothing; 13 for an object that is not one of the library's own, as assigning it to
// a variable of the class would answer.
template <class To, class From>
com::Ptr<To> default_of(const com::Ptr<From> &object) {
  if (!object) return nullptr;
  com::Ptr<To> wanted = com::query<To>(object);
  if (!wanted) com::raise(com::err::type_mismatch);
  return wanted;
}

}  // namespace templatelib
