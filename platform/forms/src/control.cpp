// The members every control shares.
#include "forms/control.h"

#include <unistd.h>

#include <bitset>
#include <mutex>

#include "forms/form.h"

namespace forms {

namespace {

// Process ids take 22 bits at most on Linux; the low 9 bits number the handles of the process
// (1 to 511), the top bit stays clear so that handles read as positive Longs. A number comes
// back only once its control is gone: a grid's block identifiers and a frame's caption are
// found by the handle, so two live controls must never share one.
constexpr uint32_t handle_numbers = 0x1FF;
std::mutex handles_lock;
std::bitset<handle_numbers + 1> handles_held;
uint32_t next_number = 1;

uint32_t process_bits() { return (static_cast<uint32_t>(::getpid()) & 0x3FFFFF) << 9; }

}  // namespace

int32_t new_window_handle() {
  std::lock_guard hold(handles_lock);
  uint32_t number = next_number;
  // With every number held (a process of more than 511 live controls), the next repeats.
  for (uint32_t tried = 0; tried < handle_numbers && handles_held[number]; ++tried) number = number % handle_numbers + 1;
  handles_held[number] = true;
  next_number = number % handle_numbers + 1;
  return static_cast<int32_t>(process_bits() | number);
}

void release_window_handle(int32_t handle) {
  std::lock_guard hold(handles_lock);
  if ((static_cast<uint32_t>(handle) & ~handle_numbers) == process_bits()) handles_held[static_cast<uint32_t>(handle) & handle_numbers] = false;
}

Control::Control(Container &parent, std::string name, int16_t index)
    : parent_(parent), name_(std::move(name)), index_(index), hwnd_(new_window_handle()), own_handle_(hwnd_) {
  common_.tab_index = static_cast<int16_t>(form().all_controls().size());
  parent_.controls_.push_back(this);
}

Control::~Control() {
  if (view_ != nullptr) view_->forget();
  release_window_handle(own_handle_);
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
  bool sized = (width >= 0 && width != common_.width) || (height >= 0 && height != common_.height);
  if (width >= 0) common_.width = width;
  if (height >= 0) common_.height = height;
  changed();
  if (sized) resized();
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
