// The container of the tree's tests: a form that the control makes its surface on, the ambient
// UserMode, a container object, and the names of the persisted properties the control said
// changed. release() lets the control go in the workbench's order: WriteProperties, the
// container object becomes Nothing, the surface is hidden, SetSite(nullptr).
#pragma once

#include <string>
#include <vector>

#include "forms/form.h"
#include "host/container_objects.h"
#include "host/control_site.h"

namespace treetest {

class TreeSite final : public host::ControlSite {
 public:
  explicit TreeSite(bool user_mode = true) : user_mode_(user_mode), object_(com::make<host::ContainerObject>(form_)) {}
  ~TreeSite() override { object_->forget(); }

  bool UserMode() const override { return user_mode_; }
  forms::Container &container() override { return form_; }
  com::Ptr<com::IDispatch> container_object() override { return released_ ? nullptr : object_->dispatch(); }
  void property_changed(const std::string &name) override { changed.push_back(name); }

  // SetSite, then ReadProperties(*bag) or InitProperties.
  void attach(host::ISitedControl &control, const host::PropertyBag *bag = nullptr) {
    control.SetSite(this);
    if (bag != nullptr) {
      control.ReadProperties(*bag);
    } else {
      control.InitProperties();
    }
  }
  void release(host::ISitedControl &control, host::PropertyBag &bag) {
    control.WriteProperties(bag);
    released_ = true;
    object_->forget();
    if (forms::UserControl *shown = control.surface()) {
      shown->put_Visible(false);
      shown->user_shown(false);
    }
    control.SetSite(nullptr);
  }

  forms::Form &form() { return form_; }
  std::vector<std::string> changed;

 private:
  bool user_mode_;
  bool released_ = false;
  // A module of its own, so that the control's unloading of its forms leaves the container's.
  forms::Form form_{"frmTreeSite", "TreeTestSite"};
  com::Ptr<host::ContainerObject> object_;
};

}  // namespace treetest
