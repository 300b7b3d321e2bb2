// The editor's pages: General, X-Ref, Logging and Scaling/Deadbanding of their own; until the
// alarm and I/O pages exist, each of those is the base page, the tag element's name and
// subscript in the header controls.
#include "pages/general_page.h"
#include "pages/record_table_page.h"
#include "pages/tag_pages.h"
#include "pages/xref_page.h"
#include "resources/tag_editor_strings.h"
#include "sheet/CTagSheet.h"

namespace tageditor {
namespace {

class PlaceholderPage final : public CQVTagPage {
 public:
  explicit PlaceholderPage(forms::PropertySheet &sheet) : CQVTagPage(sheet, base_template) {}

  bool OnInitDialog() override {
    SetDlgItemText(id_tag_label, GetResString(ids::tag_label));
    SetDlgItemText(id_subscript_label, GetResString(ids::subscript_label));
    LimitText(id_tag, 32);
    LimitText(id_subscript, 16);
    if (CTagSheet *current = CTagSheet::current()) {
      SetDlgItemText(id_tag, current->tag_name());
      SetDlgItemText(id_subscript, current->subscript());
    }
    return true;
  }
};

std::unique_ptr<CQVTagPage> placeholder(forms::PropertySheet &sheet) {
  register_base_template();
  return std::make_unique<PlaceholderPage>(sheet);
}

}  // namespace

TagPages make_tag_pages(forms::PropertySheet &sheet) {
  TagPages pages;
  pages.general = std::make_unique<CGeneralPage>(sheet);
  pages.io = placeholder(sheet);
  pages.xref = std::make_unique<CXrefPage>(sheet);
  pages.alarms = placeholder(sheet);
  pages.alarm_groups = placeholder(sheet);
  pages.logging = std::make_unique<CLoggingPage>(sheet);
  pages.scaling = std::make_unique<CScaleDeadbandPage>(sheet);
  return pages;
}

}  // namespace tageditor
