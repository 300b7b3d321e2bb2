// The members every control shares.
#include "forms/control.h"

#include <unistd.h>

#include <atomic>

#include "forms/form.h"

namespace forms {

int32_t new_window_handle() {
  // Process ids take 22 bits at most on Linux; the low 9 bits count the handles of the process,
  // the top bit stays clear so that handles read as positive Longs.
  static std::atomic<uint32_t> counter{0};
  uint32_t pid = static_cast<uint32_t>(::getpid()) & 0x3FFFFF;
  uint32_t number = (counter.fetch_add(1) % 0x1FF) + 1;
  return static_cast<int32_t>((pid << 9) | number);
}

Control::Control(Container &parent, std::string name, int16_t index)
    : parent_(parent), name_(std::move(name)), index_(index), hwnd_(new_window_handle()) {
  common_.tab_index = static_cast<int16_t>(form().all_controls().size());
  parent_.controls_.push_back(this);
}

Control::~Control() {
  if (view_ != nullptr) view_->forget();
  auto &list = parent_.controls_;
  std::erase(list, this);
}

Form &Control::form() const { return parent_.owning_form(); }

void Control::put_Left(int32_t value) { Move(value, common_.top); }
void Control::put_Top(int32_t value) { Move(common_.left, value); }
void Control::put_Width(int32_t value) { Move(common_.left, common_.top, value); }
void Control::put_Height(int32_t value) { Move(common_.left, common_.top, -1, value); }

void Control::changed() const {
  form().ensure_loaded();
  if (view_ != nullptr) view_->refresh();
}

void Control::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
  common_.left = left, common_.top = top;
  if (width >= 0) common_.width = width;
  if (height >= 0) common_.height = height;
  changed();
}

void Control::put_Visible(bool value) { common_.visible = value, changed(); }
void Control::put_Enabled(bool value) { common_.enabled = value, changed(); }
void Control::put_TabIndex(int16_t value) {
  form().ensure_loaded();
  form().place_in_tab_order(*this, value);
}

void Control::put_MousePointer(int16_t value) { common_.mouse_pointer = value, changed(); }
void Control::put_MouseIcon(Picture icon) { common_.mouse_icon = std::move(icon), changed(); }
void Control::put_Font(const Font &value) { common_.font = value, changed(); }
void Control::put_ToolTipText(std::string value) { common_.tool_tip = std::move(value), changed(); }

void Control::SetFocus() {
  form().ensure_loaded();
  form().set_active(this);
  changed();
}

void Control::user_click() {
  if (!common_.enabled) return;
  fire(Click);
}

void Control::user_double_click() {
  if (!common_.enabled) return;
  fire(DblClick);
}

Control *Container::find(std::string_view name, int16_t index) const {
  for (Control *control : controls_) {
    if (control->Name() == name && control->Index() == index) return control;
  }
  return nullptr;
}

}  // namespace forms
