// The properties of application objects as the generation reads them.
#pragma once

#include <string>

#include "com/basic.h"
#include "interfaces/templatelib.h"

namespace templatelib {

// The value of the object's property name, as text.
inline std::string property(const com::Ptr<qv::I_AOObject> &AO, const char *name) {
  return AO->get_Properties()->get_Item(com::Variant(name))->get_Value();
}

}  // namespace templatelib
