// The classes of libQorvCDBObjects.so.
#pragma once

#include "com/class_factory.h"

namespace objects {

extern const com::ClassInfo record_path_class;
extern const com::ClassInfo field_class;
extern const com::ClassInfo fields_class;
extern const com::ClassInfo tag_attributes_class;
extern const com::ClassInfo record_class;
extern const com::ClassInfo table_data_class;
extern const com::ClassInfo template_replication_class;
extern const com::ClassInfo template_presentation_class;
extern const com::ClassInfo generated_values_class;

// The type library they all belong to.
inline constexpr com::Guid cdb_objects_typelib = com::Guid::of("{5CE90F41-1D28-4BBE-A8D5-3F6E844ED85E}");

}  // namespace objects
