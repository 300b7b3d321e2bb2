// TemplateLib.AOTVarInstance: a template variable's value for one instance (see
// I_AOTVarInstance); the shared IAOTVarInstance has the same members.
#pragma once

#include <string>

#include "com/object.h"
#include "interfaces/templatelib_instances.h"

namespace templatelib {

class AOTVarInstance final : public com::Object<AOTVarInstance, qv::I_AOTVarInstance, qv::IAOTVarInstance> {
 public:
  void put_Value(const std::string &value) override { value_ = value; }
  std::string get_Value() override { return value_; }
  void put_Name(const std::string &name) override { name_ = name; }
  std::string get_Name() override { return name_; }
  void put_BaseID(const std::string &id) override { base_id_ = id; }
  std::string get_BaseID() override { return base_id_; }
  void put_NewValue(const std::string &value) override { new_value_ = value; }
  std::string get_NewValue() override { return new_value_; }

 private:
  std::string value_, name_, base_id_, new_value_;
};

}  // namespace templatelib
