// PLNameSpaceCommands.MenuCommands: the namespace commands of the tree's label edit, Delete key
// and menus. "RENAME" takes ADSPATH and NEWADSNAME, "DELETE" ADSPATH; any other value set (the
// tree also sets "Qorv") is kept and not used. Execute answers one of the codes below.
#pragma once

#include "com/class_factory.h"
#include "com/object.h"
#include "interfaces/menu_action.h"
#include "named_values.h"

namespace plns {

enum ExecuteCode : int32_t {
  execute_done = 0,
  execute_refused = 1,        // nothing changed; GetLastError says why
  execute_not_announced = 2,  // changed, but the trees were not told; GetLastError says why
};

class MenuCommands final : public com::Object<MenuCommands, qv::IMenuAction> {
 public:
  void ClearProperties() override;
  int32_t Execute(const std::string &command) override;
  com::Variant GetProperty(const std::string &name) override { return values_.get(name); }
  com::Variant get_Commands() override;
  com::Variant RequiredProperties(const std::string &command) override;
  std::string GetLastError() override { return last_error_; }
  void SetProperty(const std::string &name, const com::Variant &value) override { values_.set(name, value.deref()); }
  int32_t SetObject(const com::Ptr<com::IDispatch> &) override { return 0; }

 private:
  NamedValues values_;
  std::string last_error_;
};

extern const com::ClassInfo menu_commands_class;

}  // namespace plns
