// The creatable instance classes. Instance, AOOPCItem and AOOPCItems are made only by the
// library, so no ProgID names them.
#pragma once

#include "com/class_factory.h"

namespace templatelib {

extern const com::ClassInfo tvar_instance_class;
extern const com::ClassInfo tvar_instances_class;
extern const com::ClassInfo object_data_class;
extern const com::ClassInfo iobject_class;
extern const com::ClassInfo instances_class;
extern const com::ClassInfo iobjects_class;

}  // namespace templatelib
