// The run-time error of a generation-tree node that meets Nothing where it needs an object.
#pragma once

#include "com/error.h"

namespace templatelib {

// object itself; 91 when it is Nothing.
template <class P>
const P &checked(const P &object) {
  if (!object) com::raise(com::err::object_not_set, "AOIObject");
  return object;
}

}  // namespace templatelib
