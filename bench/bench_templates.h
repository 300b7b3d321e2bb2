// A template in memory for the benchmarks' generation trees: its class name, "{<name>}" as its
// ID and its kind; not stored.
#pragma once

#include <string>

#include "model/AOObject.h"

inline com::Ptr<templatelib::AOObject> bench_template(const std::string &name, int32_t type) {
  com::Ptr<templatelib::AOObject> made = com::make<templatelib::AOObject>();
  made->put_ClassName(name);
  made->put_ID("{" + name + "}");
  made->put_ObjectType(type);
  return made;
}
