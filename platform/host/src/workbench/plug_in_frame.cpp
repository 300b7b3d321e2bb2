/*
 * Holds one plug-in object with its caption and, after a successful site(), the FrameSite that
 * shows it. An object that is no ISitedControl keeps no site, and form(), container_object() and
 * extender() then answer null.
 */
#include "frame_site.h"
#include "host/workbench.h"

namespace host {

PlugInFrame::PlugInFrame(std::string prog_id, com::Ptr<com::IDispatch> object, std::string caption)
    : prog_id_(std::move(prog_id)), caption_(std::move(caption)), object_(std::move(object)) {}

PlugInFrame::~PlugInFrame() { release(); }

void PlugInFrame::set_caption(std::string caption) {
  caption_ = std::move(caption);
  if (site_) site_->form().put_Caption(caption_);
}

com::Ptr<qv::ICWPlugIn> PlugInFrame::plug_in() const { return com::query<qv::ICWPlugIn>(object_); }

forms::Form *PlugInFrame::form() const { return site_ ? &site_->form() : nullptr; }

com::Ptr<com::IDispatch> PlugInFrame::container_object() const { return site_ ? site_->container_object() : nullptr; }

bool PlugInFrame::site(const PropertyBag *bag) {
  com::Ptr<ISitedControl> control = com::query<ISitedControl>(object_);
  if (!control) return false;
  site_ = std::make_unique<FrameSite>(std::move(control));
  // Set before attach, so the form already bears its caption while the control loads its
  // properties.
  site_->form().put_Caption(caption_);
  site_->attach(bag);
  return true;
}

com::Ptr<com::IDispatch> PlugInFrame::extender() const { return site_ ? site_->extender(object_) : nullptr; }

bool PlugInFrame::query_unload(int32_t mode) {
  com::Ptr<qv::ICWPlugIn> asked = plug_in();
  // An object that is no plug-in has no say, so its frame may close.
  if (!asked) return true;
  int32_t cancel = 0;
  asked->QueryUnload(cancel, mode);
  return cancel == 0;
}

void PlugInFrame::release(PropertyBag *bag) {
  PropertyBag dropped;
  // Resetting the site afterwards makes a second release, such as the destructor's, write nothing.
  if (site_) site_->release(bag != nullptr ? bag : &dropped);
  site_.reset();
  // A frame of another process ends that process with its last reference.
  object_ = nullptr;
}

}  // namespace host
