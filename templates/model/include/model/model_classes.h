// The creatable classes of the template model.
#pragma once

#include "com/class_factory.h"

namespace templatelib {

extern const com::ClassInfo object_class;
extern const com::ClassInfo objects_class;
extern const com::ClassInfo property_class;
extern const com::ClassInfo properties_class;
extern const com::ClassInfo variable_class;
extern const com::ClassInfo variables_class;
extern const com::ClassInfo server_class;

// The type library of TemplateLib's classes.
inline constexpr com::Guid library_typelib = com::Guid::of("{5E1F0B52-37C4-4B6A-9C1E-2B7A3E4F9D60}");

// The registration of a creatable class of the library: ProgID "TemplateLib." and its name.
com::ClassRegistration registration(const com::Guid &clsid, const char *name);

}  // namespace templatelib
