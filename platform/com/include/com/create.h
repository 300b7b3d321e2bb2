// Creating objects by ProgID or class identifier, from the classes registered in the machine
// scope of the settings store. One class cache serves the whole process: a library is loaded
// once, by the absolute path of its entry, and its class factories are kept.
#pragma once

#include <string>
#include <string_view>

#include "com/class_factory.h"
#include "com/registration.h"
#include "com/variant.h"

namespace com {

struct ClassLocation {
  Guid clsid;
  Server server = Server::in_process;
  std::string path;  // the library or program of the entry
  Instancing instancing = Instancing::multi_use;
};

// The class that name gives: a ProgID (versioned or not; one without a CLSID follows its
// CurVer) or a class identifier in braces, in any case. An InprocServer32 entry wins over a
// LocalServer32 one. 429 with name as source when there is none.
ClassLocation find_class(std::string_view name);

// Basic's CreateObject: a new object of the class name gives. 429 (source: name) for a class
// that is not registered, a library that is missing, not given by an absolute path, fails to
// load or does not serve the class; an error raised while the object initialises reaches the
// caller unchanged.
Variant CreateObject(std::string_view name);

// The same, as interface I (430 when the object does not carry it).
template <class I>
Ptr<I> create(std::string_view name) {
  Ptr<I> object = query<I>(CreateObject(name).object());
  if (!object) throw Error(err::no_interface, std::string(name));
  return object;
}

// Creates the objects of classes registered under LocalServer32; installed by the layer that
// starts local servers. Without one, such classes cannot be created (429).
using LocalActivator = Ptr<IDispatch> (*)(const ClassLocation &location, std::string_view name);
void set_local_activator(LocalActivator activator);

}  // namespace com
