// The surface of the system's own controls: a container without a frame, with the form's
// geometry, a window handle and Resize, Show and Hide events, placed on a form or inside another
// container.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/control.h"

namespace forms {

class UserControl : public Control, public Container {
 public:
  using Control::Control;
  Form &owning_form() override { return form(); }
  // The client area is the whole control: it has no frame.
  int32_t get_ScaleWidth() const { return get_Width(); }
  int32_t get_ScaleHeight() const { return get_Height(); }

  std::function<void()> Resize, Show, Hide;
  // The user's actions, as the view reports them.
  void user_resize(int32_t width, int32_t height);
  void user_shown(bool shown);
};

// A control that a deliverable's ui/ code shows with a widget of its own (the cell grid, the
// syntax-colouring editor ...): the model keeps its geometry, visibility and window handle; the
// factory registered for its kind makes the widget with the form's view.
class HostedControl : public Control {
 public:
  HostedControl(Container &parent, std::string name, std::string kind, int16_t index = -1)
      : Control(parent, std::move(name), index), kind_(std::move(kind)) {}
  const std::string &kind() const { return kind_; }

  // The fields inside the control that a form's scripted answer may set ("name", value), and
  // the setting of one as the user would; false when the control has no field of that name.
  virtual std::vector<std::pair<std::string, std::string>> prompt_fields() const { return {}; }
  virtual bool set_prompt_field(const std::string & /*name*/, const std::string & /*value*/) { return false; }

 private:
  std::string kind_;
};

}  // namespace forms
