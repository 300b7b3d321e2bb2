// The classes of libQorvLibrary.so.
#pragma once

#include "com/class_factory.h"

namespace objects {

extern const com::ClassInfo string_processing_class;
extern const com::ClassInfo file_routines_class;
extern const com::ClassInfo guid_lib_class;
extern const com::ClassInfo html_generate_class;
extern const com::ClassInfo qorv_icons_class;
extern const com::ClassInfo clipboard_class;

// The type library they belong to.
inline constexpr com::Guid library_typelib = com::Guid::of("{FAB81E59-D672-4227-8329-1A5A4C2C68B6}");

}  // namespace objects
