// PLNameSpaceCommands.PLNS_RenameStatus and PLNS_DeleteStatus: whether the tree may rename or
// delete the namespace object at ADSPATH: any object but a root of the namespace.
#pragma once

#include "com/class_factory.h"
#include "com/object.h"
#include "interfaces/menu_action.h"
#include "named_values.h"

namespace plns {

class ObjectStatus final : public com::Object<ObjectStatus, qv::INSStatus> {
 public:
  void ClearProperties() override;
  // 1 for an object other than a root, 0 for a root or a path that names nothing.
  int16_t Status() override;
  std::string GetLastError() override { return last_error_; }
  com::Variant RequiredProperties() override;
  void SetProperty(const std::string &name, const com::Variant &value) override { values_.set(name, value.deref()); }

 private:
  NamedValues values_;
  std::string last_error_;
};

extern const com::ClassInfo rename_status_class, delete_status_class;

}  // namespace plns
