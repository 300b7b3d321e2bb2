// Loading, showing and unloading forms, and their scripted answers.
#include "forms/form.h"

#include <algorithm>

#include "com/basic.h"
#include "com/error.h"
#include "forms/application.h"
#include "forms/intrinsic.h"
#include "forms/user_control.h"
#include "view_hooks.h"
#include "property_errors.h"

namespace forms {
namespace {

// Runs a form from load to unload, on a display or from scripted answers. Show() loads the form,
// then either applies an answer or shows a view; a modal show loops over question and answer until
// the form is hidden or unloaded. An answer sets the named fields and then presses a button, which
// may lead back into Hide() or Unload(). The design state kept at the first load is put back at
// each unload, so a later load starts from it. Live forms are registered here for unload_all().
std::vector<Form *> &live_forms() {
  static std::vector<Form *> forms;
  return forms;
}

// Goes depth first, with a container listed before the controls inside it; prompt fields and
// button counting follow this order.
void collect(const Container &container, std::vector<Control *> &into) {
  for (Control *control : container.controls()) {
    into.push_back(control);
    if (auto *inner = dynamic_cast<const Container *>(control)) collect(*inner, into);
  }
}

// A negative index means the control is in no array; index 2 of Name gives "Name(2)".
std::string field_name(const Control &control) {
  return control.Index() < 0 ? control.Name() : control.Name() + "(" + std::to_string(control.Index()) + ")";
}

}  // namespace

Form::Form(std::string name, std::string module) : name_(std::move(name)), module_(std::move(module)) {
  live_forms().push_back(this);
}

Form::~Form() {
  views::destroy(*this);
  std::erase(live_forms(), this);
}

std::vector<Control *> Form::all_controls() const {
  std::vector<Control *> all;
  collect(*this, all);
  return all;
}

std::vector<Control *> Form::tab_order() const {
  std::vector<Control *> order = all_controls();
  std::erase_if(order, [](Control *control) { return dynamic_cast<Menu *>(control) != nullptr; });
  // The sort is stable, so controls with equal tab indexes keep their order in the containers.
  std::stable_sort(order.begin(), order.end(),
                   [](const Control *a, const Control *b) { return a->get_TabIndex() < b->get_TabIndex(); });
  return order;
}

// Takes the control out, inserts it at the wanted place and numbers the whole order again from 0.
// With A, B, C at 0, 1, 2, moving C to 0 gives C 0, A 1, B 2. An index past the end puts the
// control last.
void Form::place_in_tab_order(Control &control, int16_t index) {
  if (index < 0) com::raise(invalid_property_value);
  std::vector<Control *> order = tab_order();
  std::erase(order, &control);
  order.insert(order.begin() + std::min<ptrdiff_t>(index, std::ssize(order)), &control);
  for (size_t place = 0; place < order.size(); ++place) order[place]->common_.tab_index = static_cast<int16_t>(place);
  views::form_changed(*this);
}

bool Form::has_menu_bar() const {
  for (Control *control : controls()) {
    auto *menu = dynamic_cast<Menu *>(control);
    if (menu != nullptr && menu->top_level() && menu->get_Visible()) return true;
  }
  return false;
}

// The frame and title bar around the client area, and the menu bar below the title.
constexpr int32_t frame_width = 2 * 4 * 15;
constexpr int32_t frame_height = (2 * 4 + 19) * 15;
constexpr int32_t menu_bar_height = 19 * 15;

int32_t Form::border_width() const { return frame_width; }
int32_t Form::border_height() const { return frame_height + (has_menu_bar() ? menu_bar_height : 0); }

void Form::Load() {
  if (loaded_ || loading_) return;
  loading_ = true;
  // The design is built and kept only once; later loads use the state that drop_loaded_state() put
  // back.
  if (!design_kept_) {
    design();
    design_caption_ = caption_;
    for (Control *control : all_controls()) control->keep_design();
    design_kept_ = true;
  }
  // Set before Form_Load runs, because Unload() does nothing on a form that is not loaded, and the
  // handler may unload its own form.
  loaded_ = true;
  Form_Load();
  loading_ = false;
}

void Form::Show(int16_t modal, Form *owner) {
  views::check_ui_thread();
  owner_ = owner;
  ensure_loaded();
  if (!loaded_) return;  // Form_Load unloaded it
  if (modal != vb_modeless) {
    show_modally();
    return;
  }
  visible_ = true;
  // When an answer is supplied, the form is activated and answered without views::show() being
  // called.
  if (std::optional<com::prompt::FormAnswer> answer = com::prompt::optional_form(question())) {
    Form_Activate();
    apply(*answer);
    return;
  }
  views::show(*this);
  Form_Activate();
}

void Form::show_modally() {
  visible_ = true;
  ++modal_depth_;
  views::modal_forms().push_back(this);
  Form_Activate();
  for (;;) {
    idle();
    com::prompt::FormAnswer answer = com::prompt::form(question());
    // Checked before the answer is applied, since the form may already have been closed while the
    // question was open, and again afterwards because the answer's button may close it.
    if (!visible_ || !loaded_) break;  // the display's dialog ran the form
    apply(answer);
    if (!visible_ || !loaded_) break;
    // A scripted show always ends: when the form's cancel answer leaves it open, it is hidden.
    if (answer.button == cancel_answer().value_or(com::prompt::close_box)) {
      Hide();
      break;
    }
  }
  std::erase(views::modal_forms(), this);
  --modal_depth_;
}

com::prompt::FormQuestion Form::question() const {
  return com::prompt::FormQuestion{name_, prompt_fields(), cancel_answer()};
}

void Form::apply(const com::prompt::FormAnswer &answer) {
  // Fields go in before the button is pressed, so that its click handler reads the answered
  // values.
  for (const auto &[name, value] : answer.fields) set_prompt_field(name, value);
  press_answer(answer.button);
}

void Form::Hide() {
  visible_ = false;
  views::hide(*this);
}

void Form::Unload() {
  if (!loaded_) return;
  if (query_unload(unload_code)) drop_loaded_state();
}

void Form::user_close() {
  if (!loaded_) return;
  if (query_unload(unload_close_box)) drop_loaded_state();
}

// Either handler can refuse by setting cancel to a nonzero value. When Form_QueryUnload refuses,
// Form_Unload does not run.
bool Form::query_unload(int16_t mode) {
  int16_t cancel = 0;
  Form_QueryUnload(cancel, mode);
  if (cancel != 0) return false;
  Form_Unload(cancel);
  return cancel == 0;
}

void Form::drop_loaded_state() {
  visible_ = false;
  views::drop(*this);
  elements_.clear();
  caption_ = design_caption_;
  for (Control *control : all_controls()) control->restore_design();
  active_ = nullptr;
  loaded_ = false;
}

// Destroys an element held in elements_; for a control that is not held there nothing happens.
void Form::unload_element(Control &element) {
  std::erase_if(elements_, [&](const std::unique_ptr<Control> &made) { return made.get() == &element; });
}

const std::string &Form::get_Caption() {
  ensure_loaded();
  return caption_;
}

void Form::put_Caption(std::string caption) {
  // Loading comes first, because the first load records caption_ as the design caption and would
  // otherwise take this new one for it.
  ensure_loaded();
  caption_ = std::move(caption);
  views::form_changed(*this);
}

int32_t Form::get_Left() { return ensure_loaded(), left_; }
int32_t Form::get_Top() { return ensure_loaded(), top_; }
int32_t Form::get_Width() { return ensure_loaded(), width_; }
int32_t Form::get_Height() { return ensure_loaded(), height_; }

int32_t Form::get_ScaleWidth() { return std::max(0, get_Width() - border_width()); }
// Without a menu bar the border takes 405, so a height of 3600 leaves 3195. A visible top-level
// menu takes 285 more and leaves 2910. A form smaller than its border answers 0.
int32_t Form::get_ScaleHeight() { return std::max(0, get_Height() - border_height()); }

void Form::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
  ensure_loaded();
  left_ = left, top_ = top;
  // A negative width or height leaves that size as it is, and Form_Resize runs only when a size
  // really changes. This must be worked out before the new sizes are stored.
  bool resized = (width >= 0 && width != width_) || (height >= 0 && height != height_);
  if (width >= 0) width_ = width;
  if (height >= 0) height_ = height;
  views::form_changed(*this);
  if (resized) Form_Resize();
}

void Form::user_resize(int32_t width, int32_t height) {
  if (width == width_ && height == height_) return;
  width_ = width, height_ = height;
  Form_Resize();
}

void Form::put_Visible(bool value) {
  if (value) Show();
  else Hide();
}

void Form::put_Enabled(bool value) {
  enabled_ = value;
  views::form_changed(*this);
}

void Form::SetFocus() {
  ensure_loaded();
  views::form_changed(*this);
}

void Form::ZOrder(int16_t /*position*/) { views::form_changed(*this); }

void Form::set_default_button(Control *button) {
  default_button_ = button;
  views::form_changed(*this);
}

void Form::user_key_enter() {
  // An active command button takes the key ahead of the default button.
  if (dynamic_cast<CommandButton *>(active_) != nullptr) active_->user_click();
  else if (default_button_ != nullptr) default_button_->user_click();
}

void Form::user_key_escape() {
  if (cancel_button_ != nullptr) cancel_button_->user_click();
}

std::vector<std::pair<std::string, std::string>> Form::prompt_fields() const {
  std::vector<std::pair<std::string, std::string>> fields;
  for (Control *control : all_controls()) {
    if (auto *text = dynamic_cast<TextBox *>(control)) fields.emplace_back(field_name(*control), text->get_Text());
    else if (auto *combo = dynamic_cast<ComboBox *>(control)) fields.emplace_back(field_name(*control), combo->get_Text());
    else if (auto *check = dynamic_cast<CheckBox *>(control))
      fields.emplace_back(field_name(*control), std::to_string(check->get_Value()));
    else if (auto *hosted = dynamic_cast<HostedControl *>(control)) {
      for (auto &field : hosted->prompt_fields()) fields.push_back(std::move(field));
    }
  }
  return fields;
}

void Form::set_prompt_field(const std::string &name, const std::string &value) {
  for (Control *control : all_controls()) {
    if (auto *hosted = dynamic_cast<HostedControl *>(control)) {
      // A hosted control is offered the name first, and the search ends once it accepts. Other
      // controls are matched by field name without regard to case.
      if (hosted->set_prompt_field(name, value)) return;
      continue;
    }
    if (com::UCase(field_name(*control)) != com::UCase(name)) continue;
    if (auto *text = dynamic_cast<TextBox *>(control)) text->put_Text(value);
    else if (auto *combo = dynamic_cast<ComboBox *>(control)) combo->put_Text(value);
    else if (auto *check = dynamic_cast<CheckBox *>(control)) check->put_Value(com::CInt(com::Variant(value)));
  }
}

// With answer_buttons set, the number is the Index of a control of that name. Otherwise it counts
// command buttons from 1, so 2 presses the second one found by all_controls(). A number that
// matches nothing presses nothing.
void Form::press_answer(int32_t button) {
  if (button == com::prompt::close_box) {
    user_close();
    return;
  }
  std::vector<Control *> controls = all_controls();
  if (!answer_buttons.empty()) {
    for (Control *control : controls) {
      if (control->Name() == answer_buttons && control->Index() == button) return control->user_click();
    }
    return;
  }
  int32_t place = 0;
  for (Control *control : controls) {
    if (dynamic_cast<CommandButton *>(control) != nullptr && ++place == button) return control->user_click();
  }
}

void unload_all(const std::string &module) {
  std::vector<Form *> forms = live_forms();
  for (Form *form : forms) {
    // A form that refuses to unload stays loaded, and the loop goes on to the next one.
    if (form->loaded() && form->module() == module) {
      form->Unload();
      DoEvents();
    }
  }
}

}  // namespace forms
