// The classes of libQorvCDBObjects.so.
#pragma once

#include "com/class_factory.h"

namespace objects {

extern const com::ClassInfo record_path_class;

}  // namespace objects
