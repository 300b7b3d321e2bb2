// A form as Basic runs it. Load, Show or the first use of a control loads it (Form_Load runs
// once a load); Unload drops its view and puts the controls back to their design values, while
// the form's own fields stay; the next use loads it again.
//
// A modal Show asks the prompt service (a question of kind form): a scripted answer sets the
// named fields and presses the answer of that number, until the form is hidden or no form line
// is left (then its cancel answer is pressed); where the display's dialogs answer, the form runs
// modally; else its cancel answer is pressed. A modeless show is asked as an optional question,
// else it shows where there is a display and stays hidden where there is none.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "com/module.h"
#include "com/prompt.h"
#include "forms/control.h"

namespace forms {

inline constexpr int16_t vb_modeless = 0;
inline constexpr int16_t vb_modal = 1;

// Why a form is unloaded, as Form_QueryUnload and Form_Unload are told.
inline constexpr int16_t unload_close_box = 0;  // the close box or the window menu
inline constexpr int16_t unload_code = 1;       // the code's own Unload

inline constexpr int16_t border_none = 0;
inline constexpr int16_t border_fixed_single = 1;
inline constexpr int16_t border_sizable = 2;
inline constexpr int16_t border_fixed_dialog = 3;

inline constexpr int16_t start_manual = 0;
inline constexpr int16_t start_centre_owner = 1;
inline constexpr int16_t start_centre_screen = 2;
inline constexpr int16_t start_default = 3;

class FormView;

class Form : public Container {
 public:
  // module: the program or library whose code made the form (unload_all unloads its forms).
  explicit Form(std::string name, std::string module = com::module_name());
  ~Form() override;
  Form(const Form &) = delete;
  Form &operator=(const Form &) = delete;

  const std::string &Name() const { return name_; }
  const std::string &module() const { return module_; }
  Form &owning_form() override { return *this; }

  void Load();
  // Shows the form; a modal show returns when the form is hidden or unloaded. Raises 5 from
  // another thread than the one that made the UI.
  void Show(int16_t modal = vb_modeless, Form *owner = nullptr);
  void Hide();
  void Unload();
  bool loaded() const { return loaded_; }
  // True while a modal show of the form runs.
  bool showing_modally() const { return modal_depth_ > 0; }

  const std::string &get_Caption();
  void put_Caption(std::string caption);
  // Outer geometry in twips.
  int32_t get_Left();
  int32_t get_Top();
  int32_t get_Width();
  int32_t get_Height();
  void Move(int32_t left, int32_t top, int32_t width = -1, int32_t height = -1);
  void put_Width(int32_t value) { Move(get_Left(), get_Top(), value); }
  void put_Height(int32_t value) { Move(get_Left(), get_Top(), -1, value); }
  // The client area in the form's scale (twips).
  int32_t get_ScaleLeft() { return 0; }
  int32_t get_ScaleTop() { return 0; }
  int32_t get_ScaleWidth();
  int32_t get_ScaleHeight();
  bool get_Visible() const { return visible_; }
  void put_Visible(bool value);
  bool get_Enabled() const { return enabled_; }
  void put_Enabled(bool value);
  void SetFocus();
  void ZOrder(int16_t position = 0);

  int16_t BorderStyle = border_sizable;
  bool ControlBox = true, MinButton = true, MaxButton = true, ShowInTaskbar = true;
  bool TopMost = false;
  int16_t StartUpPosition = start_default;
  int16_t MousePointer = pointer_default;

  Control *ActiveControl() const { return active_; }
  // The buttons that Enter and Esc press; Enter presses the command button that has the focus
  // instead, when one has it.
  void set_default_button(Control *button);
  void set_cancel_button(Control *button) { cancel_button_ = button; }
  Control *default_button() const { return default_button_; }
  Control *cancel_button() const { return cancel_button_; }

  // The user's actions on the form itself.
  void user_close();  // the close box: Form_QueryUnload with unload_close_box
  void user_resize(int32_t width, int32_t height);
  void user_key_enter();
  void user_key_escape();
  // Any other key, with the hot-key modifiers (dialog.h); true when the form took it.
  virtual bool user_key(int32_t /*modifiers*/, int32_t /*key*/) { return false; }
  // A modal run of the form has no event waiting.
  virtual void idle() {}
  // The native window of the display that the form's window is a transient child of; 0 for none.
  int32_t owner_window = 0;

  // Every control of the form, those inside frames and user controls included.
  std::vector<Control *> all_controls() const;
  // The controls in the order the tab key visits them (menus have no place in it).
  std::vector<Control *> tab_order() const;
  // Puts control at place index of the tab order (past the end: last) and renumbers the
  // others; 380 for a negative index.
  void place_in_tab_order(Control &control, int16_t index);
  // The top-level menus show as the window's menu bar when one of them is visible.
  bool has_menu_bar() const;
  // The frame, title bar and menu bar around the client area, in twips, as the original's
  // fixed metrics.
  int32_t border_width() const;
  int32_t border_height() const;
  FormView *view() const { return view_; }
  void attach(FormView *view) { view_ = view; }
  // The form the last Show named as the owner: a form centred on its owner is centred on it.
  Form *owner() const { return owner_; }
  void set_active(Control *control) { active_ = control; }
  // Loads the form when a control is used first.
  void ensure_loaded() {
    if (!loaded_ && !loading_) Load();
  }

  // Loads element index of the control array whose first element is first (11.115's message
  // rows); the element starts hidden, at the first element's place.
  template <class C>
  C &load_element(C &first, int16_t index) {
    auto element = std::make_unique<C>(first.Parent(), first.Name(), index);
    C &made = *element;
    made.Move(first.get_Left(), first.get_Top(), first.get_Width(), first.get_Height());
    made.put_Visible(false);
    elements_.push_back(std::move(element));
    return made;
  }
  // Unloads an element that load_element made.
  void unload_element(Control &element);

 protected:
  // Sets the design values of the form and its controls: run at the first load, kept, and put
  // back at every unload.
  virtual void design() {}
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Resize() {}
  virtual void Form_QueryUnload(int16_t & /*cancel*/, int16_t /*unload_mode*/) {}
  virtual void Form_Unload(int16_t & /*cancel*/) {}
  virtual void Form_DblClick() {}

  // What a scripted answer may set, as "name=value": by default the text of each text box and
  // combo box and the value of each check box, by control name, and the fields that hosted
  // controls offer.
  virtual std::vector<std::pair<std::string, std::string>> prompt_fields() const;
  virtual void set_prompt_field(const std::string &name, const std::string &value);
  // Presses answer number button of a scripted show: 0 is the close box; by default the
  // element of that index of the control array answer_buttons names, else the command button
  // made in that place (from 1).
  virtual void press_answer(int32_t button);
  // The answer that cancels the form, when a button does (else the close box).
  virtual std::optional<int32_t> cancel_answer() const { return std::nullopt; }
  std::string answer_buttons{};

 private:
  friend class FormView;
  bool query_unload(int16_t mode);
  void show_modally();
  com::prompt::FormQuestion question() const;
  void apply(const com::prompt::FormAnswer &answer);
  void drop_loaded_state();

  std::string name_, module_;
  std::string caption_, design_caption_;
  int32_t left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
  bool loaded_ = false, loading_ = false, design_kept_ = false;
  bool visible_ = false, enabled_ = true;
  int modal_depth_ = 0;
  Control *active_ = nullptr, *default_button_ = nullptr, *cancel_button_ = nullptr;
  FormView *view_ = nullptr;
  Form *owner_ = nullptr;
  std::vector<std::unique_ptr<Control>> elements_;
};

// Unloads every loaded form that code of module (a library's name) made, handling the pending
// events after each.
void unload_all(const std::string &module);

}  // namespace forms
