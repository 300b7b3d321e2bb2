/*
 * Makes seven pages of one class that differ by name and write to a journal shared by the whole
 * process. use_test_pages empties the journal and installs the maker of these pages, which stays
 * in place until use_own_pages removes it. Commands are appended as calls, while idle turns note
 * the sheet's state.
 */
#include "test_pages.h"

#include "forms/property_sheet.h"
#include "sheet/CTagSheet.h"

namespace tageditor::testing {
namespace {

std::string rect_text(const forms::PropertySheet::Rect &rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.width) + "," +
         std::to_string(rect.height);
}

class TestPage final : public CQVTagPage {
 public:
  TestPage(forms::PropertySheet &sheet, std::string name) : CQVTagPage(sheet, base_template), name_(std::move(name)) {}

  // The comma notes the call before the flag is returned; true stands for a failed save.
  bool SaveRecord() override { return note("SaveRecord"), journal().saves_fail; }
  void DeleteRecord() override { note("DeleteRecord"); }
  void DeleteHostRecord() override { note("DeleteHostRecord"); }
  bool SaveHostRecord() override { return note("SaveHostRecord"), journal().saves_fail; }
  void OnReset() override {
    note("OnReset");
    CQVTagPage::OnReset();
  }
  // A turn overwrites the state of the one before, so the last turn's remains. Tabs and buttons
  // are cleared first because they are appended to.
  void OnIdle() override {
    CTagSheet *sheet = CTagSheet::current();
    Journal &j = journal();
    j.mode = sheet->mode();
    j.domain = sheet->domain();
    j.nested = sheet->nested();
    j.tabs.clear();
    for (const std::string &tab : sheet->tab_strip().tabs()) j.tabs += (j.tabs.empty() ? "" : "|") + tab;
    j.buttons.clear();
    for (int32_t id : {forms::id_ok, forms::id_cancel, forms::id_apply_now}) {
      j.buttons.push_back(rect_text(sheet->button_rect(id)));
    }
    j.client_height = sheet->client_rect().height;
    j.help_visible = sheet->button(forms::id_help)->get_Visible();
  }

 private:
  void note(const char *call) { journal().calls.push_back(name_ + "." + call); }
  std::string name_;
};

TagPages make_test_pages(forms::PropertySheet &sheet) {
  // This runs before the pages are made, since their constructor hands base_template to
  // CQVTagPage.
  register_base_template();
  TagPages pages;
  pages.general = std::make_unique<TestPage>(sheet, "general");
  pages.io = std::make_unique<TestPage>(sheet, "io");
  pages.xref = std::make_unique<TestPage>(sheet, "xref");
  pages.alarms = std::make_unique<TestPage>(sheet, "alarms");
  pages.alarm_groups = std::make_unique<TestPage>(sheet, "alarm_groups");
  pages.logging = std::make_unique<TestPage>(sheet, "logging");
  pages.scaling = std::make_unique<TestPage>(sheet, "scaling");
  return pages;
}

}  // namespace

// The static is made on the first call and kept, so references to it stay valid when
// use_test_pages assigns an empty Journal.
Journal &journal() {
  static Journal kept;
  return kept;
}

void use_test_pages() {
  journal() = Journal{};
  set_tag_page_maker(&make_test_pages);
}

void use_own_pages() { set_tag_page_maker(nullptr); }

}  // namespace tageditor::testing
