// Property sheets: a modal form with one row of tabs over the page area and the buttons OK (1),
// Cancel (2), Apply (12321, disabled at first) and Help (9), named by their ids. Each page is a
// dialog on the sheet whose window is made at its first showing (OnInitDialog); only the active
// page shows.
//
// A scripted answer names the form by the sheet's name. Its fields: "title", "tabs" (the tab
// texts joined by "|"), "tab" (the active index) and "<template>.<id>" of every input item of the
// pages whose windows exist. Setting a field activates its page as a tab click does (making its
// window when new), then acts as the user; a field that holds its value already is left alone.
// The answer's number goes to the sheet as that command (0 is the close box); 2 cancels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/dialog.h"
#include "forms/form.h"
#include "forms/intrinsic.h"
#include "forms/tab_strip.h"

namespace forms {

class PropertySheet;

// Command ids of the sheet's buttons.
inline constexpr int32_t id_ok = 1;
inline constexpr int32_t id_cancel = 2;
inline constexpr int32_t id_help = 9;
inline constexpr int32_t id_apply_now = 12321;

class PropertyPage : public Dialog {
 public:
  // The page belongs to sheet for its life; its title is the template's caption.
  PropertyPage(PropertySheet &sheet, int32_t template_id);

  PropertySheet &sheet() const { return sheet_; }
  // The text of the page's tab.
  const std::string &title() const { return title_; }
  void set_title(std::string title);
  bool window_made() const { return window_made_; }

  // At the page's first showing.
  virtual bool OnInitDialog() { return true; }
  // The page becomes the active one.
  virtual bool OnSetActive() { return true; }
  // The page is left; false keeps it active.
  virtual bool OnKillActive() { return true; }
  // The sheet is cancelled while the page is active.
  virtual void OnReset() {}

 private:
  friend class PropertySheet;
  PropertySheet &sheet_;
  std::string title_;
  bool window_made_ = false;
};

class PropertySheet : public Form {
 public:
  struct Rect {
    int32_t left = 0, top = 0, width = 0, height = 0;
  };

  // name: the sheet's class, by which scripted answers name it.
  PropertySheet(std::string name, std::string title);
  ~PropertySheet() override;

  void AddPage(PropertyPage &page);
  // A page not in the sheet is passed over; the active page's removal activates the first.
  void RemovePage(PropertyPage &page);
  // Takes every page out of the sheet, none activated.
  void RemoveAllPages();
  int32_t GetPageCount() const { return static_cast<int32_t>(pages_.size()); }
  PropertyPage *GetPage(int32_t index) const;
  // -1 when the page is not in the sheet.
  int32_t GetPageIndex(const PropertyPage &page) const;
  PropertyPage *GetActivePage() const { return active_; }
  int32_t GetActiveIndex() const { return active_ == nullptr ? -1 : GetPageIndex(*active_); }
  // Leaves the active page (unless its OnKillActive refuses), makes the window of the new one
  // when it has none yet and activates it; false when nothing changed.
  bool SetActivePage(int32_t index);
  // The page that OnInitDialog activates first.
  void set_start_page(int32_t index) { start_page_ = index; }

  void SetTitle(std::string title);
  const std::string &GetTitle() const { return title_; }
  // The native window that the sheet's window is a transient child of, 0 for none.
  void set_owner_window(int32_t handle) { owner_window = handle; }

  // The buttons 1, 2, 12321 and 9, or nullptr for another id.
  CommandButton *button(int32_t id) const;
  // Pixel geometry in the client area.
  Rect button_rect(int32_t id) const;
  void move_button(int32_t id, const Rect &rect);
  Rect client_rect() const;
  const TabStrip &tab_strip() const { return tabs_; }

  // Ends the modal run with code.
  void EndDialog(int32_t code);
  // Runs the sheet modally; its end code (0 when it ended otherwise).
  int32_t DoModal();
  // Shows the sheet modeless; false when it does not show (no display).
  bool Create();

  virtual bool OnInitDialog();
  // A command of a button, the close box (2) or a page; true when taken. By default OK ends the
  // sheet with 1 and Cancel resets the active page and ends it with 0.
  virtual bool OnCommand(int32_t id);

  // The user's actions.
  void user_select_tab(int32_t index);
  bool user_key(int32_t modifiers, int32_t key) override;
  void idle() override;

 protected:
  std::vector<std::pair<std::string, std::string>> prompt_fields() const override;
  void set_prompt_field(const std::string &name, const std::string &value) override;
  void press_answer(int32_t button) override;
  std::optional<int32_t> cancel_answer() const override { return id_cancel; }
  void Form_QueryUnload(int16_t &cancel, int16_t unload_mode) override;

 private:
  friend class PropertyPage;
  void adopt(PropertyPage &page) { all_pages_.push_back(&page); }
  void lay_out();
  void update_tabs();
  void press(int32_t id);
  PropertyPage *page_of_template(int32_t template_id) const;

  std::string title_;
  TabStrip tabs_;
  CommandButton ok_, cancel_, apply_, help_;
  std::vector<PropertyPage *> all_pages_, pages_;
  PropertyPage *active_ = nullptr;
  int32_t start_page_ = 0;
  int32_t end_code_ = 0;
  Rect page_area_{};
};

}  // namespace forms
