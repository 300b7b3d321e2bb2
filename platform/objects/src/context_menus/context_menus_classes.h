// The classes of libQorvContextMenus.so.
#pragma once

#include "com/class_factory.h"
#include "interfaces/node_class.h"

namespace objects {

extern const com::ClassInfo node_class_class;
extern const com::ClassInfo node_classes_class;
extern const com::ClassInfo menu_control_class;

// A new node class, not loaded.
com::Ptr<qv::INodeClass> new_node_class();

// A new, empty property collection of a node class.
com::Ptr<qv::INodeProperties> new_node_properties();

inline constexpr com::Guid context_menus_typelib = com::Guid::of("{7EB3354F-089B-48AB-88E8-3D44C9DC0922}");

}  // namespace objects
