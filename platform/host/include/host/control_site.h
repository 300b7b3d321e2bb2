// The site of an in-process plug-in control (the tree, the grid, the record matrix) in a
// container of the workbench: what the control asks of its container, the calls through which
// the container drives it, and the property bag its properties persist in.
//
// The container drives a control in this order: SetSite(site) first and once (the control makes
// its forms::UserControl on site.container() at 0 x 0 and runs its Initialize), then
// InitProperties() or ReadProperties(bag); WriteProperties(bag) whenever the container stores
// the properties; SetSite(nullptr) last, the control's Terminate. The container destroys the
// control then, whatever references others still hold.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/object.h"
#include "forms/user_control.h"

namespace host {

class ControlSite {
 public:
  virtual ~ControlSite() = default;
  // The ambient UserMode: true at run time.
  virtual bool UserMode() const = 0;
  // What the control makes its surface on.
  virtual forms::Container &container() = 0;
  // The container's object, which plug-ins get as CONTAINERHANDLE; Nothing once the container
  // lets go of the control.
  virtual com::Ptr<com::IDispatch> container_object() = 0;
  // A persisted property changed (the container stores the properties again at its next save).
  virtual void property_changed(const std::string &name) = 0;
};

// A control's persisted properties: texts by name (names in any case), in the order written.
class PropertyBag {
 public:
  // The stored text converted to the type of default_value, or default_value when nothing is
  // stored; an Empty default answers the text as a String.
  com::Variant ReadProperty(const std::string &name, const com::Variant &default_value) const;
  // Stores the value's text; a value equal to its default is not stored (an earlier one goes).
  void WriteProperty(const std::string &name, const com::Variant &value, const com::Variant &default_value);

  using Entries = std::vector<std::pair<std::string, std::string>>;
  const Entries &entries() const { return entries_; }
  void set_entries(Entries entries) { entries_ = std::move(entries); }
  bool empty() const { return entries_.empty(); }

 private:
  Entries entries_;
};

// The interface through which the container drives a control of its own process: a C++ seam, no
// proxy carries it.
class ISitedControl : public com::IUnknown {
 public:
  static constexpr com::Guid iid = com::Guid::of("{957A7566-04EB-4D7B-9EA5-42576D77E239}");
  virtual void SetSite(ControlSite *site) = 0;
  virtual void InitProperties() = 0;
  virtual void ReadProperties(const PropertyBag &bag) = 0;
  virtual void WriteProperties(PropertyBag &bag) = 0;
  // The control's surface, made at SetSite; nullptr before it and after SetSite(nullptr).
  virtual forms::UserControl *surface() = 0;
};

}  // namespace host
