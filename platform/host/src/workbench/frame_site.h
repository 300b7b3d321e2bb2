// The site of a control of this process in a frame: the frame's form, on which the control makes
// its surface and which the surface fills, and the container object plug-ins reach it through.
#pragma once

#include <vector>

#include "host/container_objects.h"
#include "host/control_site.h"

namespace host {

class FrameForm final : public forms::Form {
 public:
  FrameForm() : Form("frmPlugInFrame") {}
  // The surface fills the form and follows its size.
  void fill();
  forms::UserControl *surface = nullptr;

 protected:
  void Form_Resize() override { fill(); }
};

class FrameSite final : public ControlSite {
 public:
  explicit FrameSite(com::Ptr<ISitedControl> control);
  ~FrameSite() override;

  bool UserMode() const override { return true; }
  forms::Container &container() override { return form_; }
  com::Ptr<com::IDispatch> container_object() override;
  void property_changed(const std::string &) override {}

  // SetSite, then ReadProperties(bag) or InitProperties.
  void attach(const PropertyBag *bag);
  // WriteProperties(bag), the container object Nothing, the surface hidden, SetSite(nullptr).
  void release(PropertyBag *bag);

  FrameForm &form() { return form_; }
  forms::UserControl *surface() const { return form_.surface; }
  // An extender of the control on this frame, forgotten when the control goes.
  com::Ptr<com::IDispatch> extender(const com::Ptr<com::IDispatch> &control);

 private:
  FrameForm form_;
  com::Ptr<ContainerObject> container_object_;
  com::Ptr<ISitedControl> control_;
  std::vector<com::Ptr<ControlExtender>> extenders_;
  bool released_ = false;
};

}  // namespace host
