// TemplateLib.AOProperty: one name/value pair, both stored as given.
#pragma once

#include <string>

#include "com/object.h"
#include "interfaces/templatelib.h"

namespace templatelib {

// Holds a name and a value as two independent strings, unchecked; AOProperties::Add takes its key
// from the name once, so a later put_Name here does not re-key the list.
class AOProperty final : public com::Object<AOProperty, qv::I_AOProperty, qv::IAOProperty> {
 public:
  void put_Value(const std::string &value) override { value_ = value; }
  std::string get_Value() override { return value_; }
  void put_Name(const std::string &name) override { name_ = name; }
  std::string get_Name() override { return name_; }

 private:
  std::string name_, value_;
};

}  // namespace templatelib
