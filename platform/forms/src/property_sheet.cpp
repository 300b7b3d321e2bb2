/*
 * Runs a tabbed sheet of dialog pages above a row of OK, Cancel, Apply and Help buttons. DoModal
 * and Create load the form, lay it out, activate a page and show the sheet, in that order, because
 * activating a page places it in the area that the layout computes. The tabs mirror pages_ in
 * order, and active_ is the page on show, which may refuse to give way when SetActivePage is asked
 * for another. Clicks and answered prompts lead to the same OnCommand and SetActivePage.
 */
#include "forms/property_sheet.h"

#include <algorithm>
#include <cstdlib>

#include "forms/application.h"

namespace forms {
namespace {

// The sheet's fixed metrics, in pixels.
constexpr int32_t margin = 7;
constexpr int32_t tab_height = 21;
constexpr int32_t button_width = 75;
constexpr int32_t button_height = 23;
constexpr int32_t button_gap = 6;

int32_t px_to_twips_x(int32_t pixels) { return pixels * Screen::TwipsPerPixelX(); }
int32_t px_to_twips_y(int32_t pixels) { return pixels * Screen::TwipsPerPixelY(); }
// Division drops the remainder, so only whole pixels survive: at 15 twips per pixel 1125 and 1130
// both give 75.
int32_t twips_to_px_x(int32_t twips) { return twips / Screen::TwipsPerPixelX(); }
int32_t twips_to_px_y(int32_t twips) { return twips / Screen::TwipsPerPixelY(); }

}  // namespace

PropertyPage::PropertyPage(PropertySheet &sheet, int32_t template_id)
    : Dialog(sheet, template_id), sheet_(sheet), title_(dialog_template().caption) {
  // A page stays hidden until SetActivePage shows it.
  put_Visible(false);
  sheet_.adopt(*this);
}

void PropertyPage::set_title(std::string title) {
  title_ = std::move(title);
  sheet_.update_tabs();
}

PropertySheet::PropertySheet(std::string name, std::string title)
    : Form(std::move(name)),
      title_(std::move(title)),
      tabs_(*this, "tabs"),
      ok_(*this, std::to_string(id_ok)),
      cancel_(*this, std::to_string(id_cancel)),
      apply_(*this, std::to_string(id_apply_now)),
      help_(*this, std::to_string(id_help)) {
  BorderStyle = border_fixed_dialog;
  MinButton = MaxButton = false;
  StartUpPosition = start_centre_screen;
  ok_.put_Caption("OK");
  cancel_.put_Caption("Cancel");
  apply_.put_Caption("&Apply");
  help_.put_Caption("Help");
  apply_.put_Enabled(false);
  // Each handler holds its own copy of the id, and goes through press rather than straight to
  // OnCommand.
  for (int32_t id : {id_ok, id_cancel, id_apply_now, id_help}) {
    button(id)->Click = [this, id] { press(id); };
  }
  set_default_button(&ok_);
  set_cancel_button(&cancel_);
  tabs_.TabClick = [this](int32_t index) { user_select_tab(index); };
  put_Caption(title_);
}

PropertySheet::~PropertySheet() = default;

CommandButton *PropertySheet::button(int32_t id) const {
  switch (id) {
    case id_ok: return const_cast<CommandButton *>(&ok_);
    case id_cancel: return const_cast<CommandButton *>(&cancel_);
    case id_apply_now: return const_cast<CommandButton *>(&apply_);
    case id_help: return const_cast<CommandButton *>(&help_);
    default: return nullptr;
  }
}

PropertySheet::Rect PropertySheet::button_rect(int32_t id) const {
  CommandButton *found = button(id);
  if (found == nullptr) return {};
  return Rect{twips_to_px_x(found->get_Left()), twips_to_px_y(found->get_Top()), twips_to_px_x(found->get_Width()),
              twips_to_px_y(found->get_Height())};
}

void PropertySheet::move_button(int32_t id, const Rect &rect) {
  if (CommandButton *found = button(id)) {
    found->Move(px_to_twips_x(rect.left), px_to_twips_y(rect.top), px_to_twips_x(rect.width),
                px_to_twips_y(rect.height));
  }
}

PropertySheet::Rect PropertySheet::client_rect() const {
  auto &self = const_cast<PropertySheet &>(*this);
  return Rect{0, 0, twips_to_px_x(self.get_ScaleWidth()), twips_to_px_y(self.get_ScaleHeight())};
}

// The sheet keeps only a pointer, so a page must outlive its stay in the list. A page already
// listed is not added twice, and adding one does not activate it.
void PropertySheet::AddPage(PropertyPage &page) {
  if (GetPageIndex(page) >= 0) return;
  pages_.push_back(&page);
  update_tabs();
}

void PropertySheet::RemovePage(PropertyPage &page) {
  int32_t index = GetPageIndex(page);
  if (index < 0) return;
  pages_.erase(pages_.begin() + index);
  page.put_Visible(false);
  // active_ is cleared first, so the removed page is not asked in OnKillActive and cannot refuse.
  // The page is already erased, so index 0 is the first one left: with A, B, C and B active,
  // removing B activates A. Before the form is loaded no page is chosen; OnInitDialog does that
  // later.
  if (active_ == &page) {
    active_ = nullptr;
    if (!pages_.empty() && loaded()) SetActivePage(0);
  }
  update_tabs();
}

void PropertySheet::RemoveAllPages() {
  for (PropertyPage *page : pages_) page->put_Visible(false);
  pages_.clear();
  active_ = nullptr;
  update_tabs();
}

PropertyPage *PropertySheet::GetPage(int32_t index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int32_t PropertySheet::GetPageIndex(const PropertyPage &page) const {
  auto found = std::find(pages_.begin(), pages_.end(), &page);
  return found == pages_.end() ? -1 : static_cast<int32_t>(found - pages_.begin());
}

// Returns false and changes nothing when the index is out of range, the page is already active, or
// the active page refuses in OnKillActive.
bool PropertySheet::SetActivePage(int32_t index) {
  PropertyPage *next = GetPage(index);
  if (next == nullptr || next == active_) return false;
  if (active_ != nullptr) {
    if (!active_->OnKillActive()) return false;
    active_->put_Visible(false);
  }
  active_ = next;
  next->Move(px_to_twips_x(page_area_.left), px_to_twips_y(page_area_.top));
  // The first activation initialises the page. The flag is set before the call, so OnInitDialog
  // runs once even if it leads to another change of page.
  if (!next->window_made_) {
    next->window_made_ = true;
    next->OnInitDialog();
  }
  next->put_Visible(true);
  tabs_.put_SelectedIndex(index);
  next->OnSetActive();
  return true;
}

void PropertySheet::SetTitle(std::string title) {
  title_ = std::move(title);
  put_Caption(title_);
}

void PropertySheet::update_tabs() {
  std::vector<std::string> texts;
  for (PropertyPage *page : pages_) texts.push_back(page->title());
  tabs_.set_tabs(std::move(texts));
  // Set again after the texts, since adding or removing a page can shift the active page's index.
  tabs_.put_SelectedIndex(GetActiveIndex());
}

// The page area holds the largest page; the tabs above it and the buttons below, at the right.
void PropertySheet::lay_out() {
  int32_t width = 0, height = 0;
  for (PropertyPage *page : all_pages_) {
    width = std::max(width, dialog_x_pixels(page->dialog_template().cx));
    height = std::max(height, dialog_y_pixels(page->dialog_template().cy));
  }
  // Never narrower than the four buttons and their gaps: 4 * 75 + 3 * 6 = 318 pixels.
  width = std::max(width, 4 * button_width + 3 * button_gap);
  page_area_ = Rect{margin, margin + tab_height, width, height};
  tabs_.Move(px_to_twips_x(margin), px_to_twips_y(margin), px_to_twips_x(width), px_to_twips_y(tab_height));
  int32_t client_width = width + 2 * margin;
  // For a page 200 pixels high the page area starts at 28, so the client height is 28 + 200 + 7 +
  // 23 + 7 = 265, and the buttons start at 235, a margin below the page's end at 228.
  int32_t client_height = page_area_.top + height + margin + button_height + margin;
  Move(get_Left(), get_Top(), px_to_twips_x(client_width) + border_width(),
       px_to_twips_y(client_height) + border_height());
  int32_t top = client_height - margin - button_height;
  int32_t left = client_width - margin - button_width;
  // Placed from the right edge leftwards, 81 pixels apart. At the least width of 318 the client is
  // 332 wide and the buttons start at 250, 169, 88 and 7, with OK on the left margin.
  for (int32_t id : {id_help, id_apply_now, id_cancel, id_ok}) {
    move_button(id, Rect{left, top, button_width, button_height});
    left -= button_width + button_gap;
  }
  for (PropertyPage *page : all_pages_) {
    page->Move(px_to_twips_x(page_area_.left), px_to_twips_y(page_area_.top));
  }
}

void PropertySheet::EndDialog(int32_t code) {
  end_code_ = code;
  Hide();
}

int32_t PropertySheet::DoModal() {
  // Reset first, so a sheet hidden without EndDialog returns 0, the same as Cancel.
  end_code_ = 0;
  Load();
  lay_out();
  OnInitDialog();
  Show(vb_modal);
  return end_code_;
}

bool PropertySheet::Create() {
  Load();
  lay_out();
  OnInitDialog();
  Show(vb_modeless);
  return get_Visible();
}

bool PropertySheet::OnInitDialog() {
  // Clamped into the list: with three pages a start page of 5 gives 2, and -1 gives 0. The test
  // for an empty list must come first, as std::clamp needs its lower bound not above its upper. A
  // page still active from an earlier run is kept.
  if (active_ == nullptr && !pages_.empty()) SetActivePage(std::clamp(start_page_, 0, GetPageCount() - 1));
  return true;
}

// Returns whether the command was handled here; Apply and Help are not, and leave the sheet open.
bool PropertySheet::OnCommand(int32_t id) {
  if (id == id_ok) {
    EndDialog(1);
    return true;
  }
  if (id == id_cancel) {
    if (active_ != nullptr) active_->OnReset();
    EndDialog(0);
    return true;
  }
  return false;
}

// A hidden or disabled button cannot be pressed, whatever presses it.
void PropertySheet::press(int32_t id) {
  CommandButton *pressed = button(id);
  // An id that has no button passes this test and still reaches OnCommand.
  if (pressed != nullptr && (!pressed->get_Visible() || !pressed->get_Enabled())) return;
  OnCommand(id);
}

void PropertySheet::user_select_tab(int32_t index) {
  SetActivePage(index);
  // If the active page refused, the strip goes back to its tab, so the selected tab matches the
  // page on show.
  tabs_.put_SelectedIndex(GetActiveIndex());
}

bool PropertySheet::user_key(int32_t modifiers, int32_t key) {
  return active_ != nullptr && active_->user_hot_key(modifiers, key);
}

void PropertySheet::idle() {
  if (active_ != nullptr) active_->OnIdle();
}

void PropertySheet::Form_QueryUnload(int16_t &cancel, int16_t unload_mode) {
  if (unload_mode != unload_close_box) return;
  // The close box is the Cancel command: the sheet ends through it, or stays.
  cancel = 1;
  OnCommand(id_cancel);
}

std::vector<std::pair<std::string, std::string>> PropertySheet::prompt_fields() const {
  std::vector<std::pair<std::string, std::string>> fields;
  fields.emplace_back("title", title_);
  std::string tabs;
  for (const std::string &tab : tabs_.tabs()) tabs += (tabs.empty() ? "" : "|") + tab;
  fields.emplace_back("tabs", tabs);
  fields.emplace_back("tab", std::to_string(GetActiveIndex()));
  for (PropertyPage *page : pages_) {
    // A page that was never activated has not run OnInitDialog, so its fields are left out.
    if (!page->window_made()) continue;
    for (auto &field : page->input_fields()) fields.push_back(std::move(field));
  }
  return fields;
}

PropertyPage *PropertySheet::page_of_template(int32_t template_id) const {
  // Pages may share a template id; the active one is preferred, then the first in tab order.
  if (active_ != nullptr && active_->template_id() == template_id) return active_;
  for (PropertyPage *page : pages_) {
    if (page->template_id() == template_id) return page;
  }
  return nullptr;
}

// Takes "tab" with a page index, or a field name made of template id, dot and control id:
// "130.1001" is control 1001 on the page of template 130.
void PropertySheet::set_prompt_field(const std::string &name, const std::string &value) {
  if (name == "tab") {
    int32_t index = std::atoi(value.c_str());
    if (index != GetActiveIndex()) user_select_tab(index);
    return;
  }
  size_t dot = name.find('.');
  if (dot == std::string::npos) return;
  PropertyPage *page = page_of_template(std::atoi(name.substr(0, dot).c_str()));
  if (page == nullptr) return;
  int32_t id = std::atoi(name.substr(dot + 1).c_str());
  // An unchanged value returns before any change of tab, so sending back all the fields does not
  // switch pages or call OnKillActive.
  if (page->window_made()) {
    for (const auto &[field, current] : page->input_fields()) {
      if (field == name && current == value) return;
    }
  }
  if (page != active_) user_select_tab(GetPageIndex(*page));
  // Skipped when the change of page was refused: the value is then dropped.
  if (page == active_) page->set_input_field(id, value);
}

void PropertySheet::press_answer(int32_t button_number) {
  if (button_number == com::prompt::close_box) {
    user_close();
    return;
  }
  if (button(button_number) != nullptr) press(button_number);
  else OnCommand(button_number);
}

}  // namespace forms
