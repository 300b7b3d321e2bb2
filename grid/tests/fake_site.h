// A container's site for the grid in tests: a form to make the surface on, the ambient user
// mode, and the names of the persisted properties the grid said changed.
#pragma once

#include <string>
#include <vector>

#include "forms/form.h"
#include "host/control_site.h"

namespace qorvgrid::testing {

class FakeSite final : public host::ControlSite {
 public:
  explicit FakeSite(bool user_mode = true) : user_mode_(user_mode) {}
  bool UserMode() const override { return user_mode_; }
  forms::Container &container() override { return form_; }
  com::Ptr<com::IDispatch> container_object() override { return nullptr; }
  void property_changed(const std::string &name) override { changed.push_back(name); }

  forms::Form &form() { return form_; }
  std::vector<std::string> changed;

 private:
  bool user_mode_;
  forms::Form form_{"frmContainer"};
};

}  // namespace qorvgrid::testing
