#include "frame_site.h"

namespace host {

// As the container resizes a control: its Resize runs, where the control lays out its surface.
void FrameForm::fill() {
  if (surface == nullptr) return;
  surface->Move(0, 0);
  surface->user_resize(get_ScaleWidth(), get_ScaleHeight());
}

FrameSite::FrameSite(com::Ptr<ISitedControl> control)
    : container_object_(com::make<ContainerObject>(form_)), control_(std::move(control)) {}

FrameSite::~FrameSite() {
  PropertyBag dropped;
  release(&dropped);
}

com::Ptr<com::IDispatch> FrameSite::container_object() {
  return released_ ? nullptr : container_object_->dispatch();
}

void FrameSite::attach(const PropertyBag *bag) {
  control_->SetSite(this);
  form_.surface = control_->surface();
  form_.fill();
  if (bag != nullptr) {
    control_->ReadProperties(*bag);
  } else {
    control_->InitProperties();
  }
}

// The tree's container check and its relay registration rely on this order.
void FrameSite::release(PropertyBag *bag) {
  if (released_) return;
  control_->WriteProperties(*bag);
  released_ = true;
  container_object_->forget();
  if (forms::UserControl *shown = control_->surface()) {
    shown->put_Visible(false);
    shown->user_shown(false);
  }
  form_.surface = nullptr;
  for (const com::Ptr<ControlExtender> &extender : extenders_) extender->forget();
  control_->SetSite(nullptr);
  control_ = nullptr;
}

com::Ptr<com::IDispatch> FrameSite::extender(const com::Ptr<com::IDispatch> &control) {
  if (released_ || form_.surface == nullptr) return nullptr;
  extenders_.push_back(com::make<ControlExtender>(control, *form_.surface, container_object_->dispatch()));
  return extenders_.back()->dispatch();
}

}  // namespace host
