// The members every control shares: its name and index in a control array, its place in its
// container's scale (twips unless the container says otherwise), visibility, enabling, focus,
// tab order, tag, window handle, mouse pointer, and Basic's Click and DblClick events.
//
// A control is a plain object that the form's logic and the tests drive without a display; a
// view (made on the Qt side when its form is first shown) mirrors it and calls the user_ actions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/picture.h"

namespace forms {

class Container;
class Form;

// What mirrors a model on a display: told whenever the model changes.
class View {
 public:
  virtual ~View() = default;
  virtual void refresh() = 0;
  // The model is going away: the view no longer reads it.
  virtual void forget() = 0;
};

// Mouse pointers of controls and the screen; pointer_custom shows the MouseIcon.
inline constexpr int16_t pointer_default = 0;
inline constexpr int16_t pointer_arrow = 1;
inline constexpr int16_t pointer_hourglass = 11;
inline constexpr int16_t pointer_arrow_hourglass = 13;
inline constexpr int16_t pointer_custom = 99;

struct Font {
  std::string Name = "MS Sans Serif";
  float Size = 8.25f;
  bool Bold = false;
};

// A window handle: unique among the user's processes, made of the process id and a number that
// no live control of the process holds (the native window id replaces it where a view has one).
// Handed back when its control goes.
int32_t new_window_handle();
void release_window_handle(int32_t handle);

class Control {
 public:
  Control(Container &parent, std::string name, int16_t index = -1);
  virtual ~Control();
  Control(const Control &) = delete;
  Control &operator=(const Control &) = delete;

  const std::string &Name() const { return name_; }
  // The element's index in its control array; -1 when the control is no element of one.
  int16_t Index() const { return index_; }
  Container &Parent() const { return parent_; }
  Form &form() const;

  int32_t get_Left() const { return common_.left; }
  int32_t get_Top() const { return common_.top; }
  int32_t get_Width() const { return common_.width; }
  int32_t get_Height() const { return common_.height; }
  void put_Left(int32_t value);
  void put_Top(int32_t value);
  void put_Width(int32_t value);
  void put_Height(int32_t value);
  // Omitted sizes (negative) stay as they are.
  void Move(int32_t left, int32_t top, int32_t width = -1, int32_t height = -1);

  bool get_Visible() const { return common_.visible; }
  void put_Visible(bool value);
  bool get_Enabled() const { return common_.enabled; }
  void put_Enabled(bool value);
  // The control's place in the form's tab order (from 0): a new control comes last; a change
  // moves it there and renumbers the others, as Basic does.
  int16_t get_TabIndex() const { return common_.tab_index; }
  void put_TabIndex(int16_t value);
  const std::string &get_Tag() const { return common_.tag; }
  void put_Tag(std::string value) { common_.tag = std::move(value); }
  int16_t get_MousePointer() const { return common_.mouse_pointer; }
  void put_MousePointer(int16_t value);
  const Picture &get_MouseIcon() const { return common_.mouse_icon; }
  void put_MouseIcon(Picture icon);
  const Font &get_Font() const { return common_.font; }
  void put_Font(const Font &value);
  std::string get_ToolTipText() const { return common_.tool_tip; }
  void put_ToolTipText(std::string value);
  int32_t hWnd() const { return hwnd_; }
  // Moves the focus to the control (the form's ActiveControl).
  void SetFocus();

  std::function<void()> Click;
  std::function<void()> DblClick;

  // The user's actions, as a view reports them (and tests drive them).
  virtual void user_click();
  void user_double_click();

  // The view that mirrors the control, when one is shown.
  void attach(View *view) { view_ = view; }
  View *view() const { return view_; }
  void set_native_handle(int32_t handle) { hwnd_ = handle; }

  // The values the form was designed with: kept when the form is first loaded, put back when it
  // is unloaded.
  virtual void keep_design() { design_ = common_; }
  virtual void restore_design() { common_ = design_; }

 protected:
  // Loads the form at the first use of a control, and tells the view.
  void changed() const;
  // The control's size changed.
  virtual void resized() {}
  static void fire(const std::function<void()> &event) {
    if (event) event();
  }

 private:
  friend class Form;
  struct Common {
    int32_t left = 0, top = 0, width = 1215, height = 495;
    bool visible = true, enabled = true;
    int16_t tab_index = 0;
    int16_t mouse_pointer = pointer_default;
    std::string tag{}, tool_tip{};
    Font font{};
    Picture mouse_icon{};
  };
  Container &parent_;
  std::string name_;
  int16_t index_;
  int32_t hwnd_, own_handle_;
  Common common_{}, design_{};
  View *view_ = nullptr;
};

// What holds controls: a form, a user control or a frame.
class Container {
 public:
  virtual ~Container() = default;
  // The controls in the order they were made (their children first come after them).
  const std::vector<Control *> &controls() const { return controls_; }
  // The control of that name (and index, for an element of a control array), or nullptr.
  Control *find(std::string_view name, int16_t index = -1) const;
  virtual Form &owning_form() = 0;

 private:
  friend class Control;
  std::vector<Control *> controls_;
};

}  // namespace forms
