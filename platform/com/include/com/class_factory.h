// What a server knows of each class it serves: its registration and how to make an object.
#pragma once

#include "com/member_table.h"
#include "com/object.h"
#include "com/registration.h"

namespace com {

class IClassFactory : public IDispatch {
 public:
  QV_COM_INTERFACE("{00000001-0000-0000-C000-000000000046}")
  // A new object of the class; an error of its initialisation reaches the caller unchanged.
  virtual Ptr<IDispatch> CreateInstance() = 0;
};

struct ClassInfo {
  ClassRegistration registration;
  Ptr<IDispatch> (*create)();
};

template <class Class>
Ptr<IDispatch> create_object() {
  return make<Class>()->dispatch();
}

// The class factory of a class.
Ptr<IClassFactory> factory_of(const ClassInfo &info);

}  // namespace com
