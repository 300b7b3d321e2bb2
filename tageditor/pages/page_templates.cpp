/*
 * Describes the controls of four property pages as tables and registers them as dialog templates
 * on first use. Each table lists only the page's own controls; register_page puts the shared
 * header items in front and gives every page the same size. A page passes its id through
 * page_template while its base class is being initialised, so the template is registered before
 * the base constructor receives the id.
 */
#include "pages/page_templates.h"

#include <mutex>
#include <utility>
#include <vector>

#include "forms/dialog_template.h"
#include "pages/CQVTagPage.h"

namespace tageditor {
namespace {

using forms::ItemKind;
using forms::ItemTemplate;

// Every item must fit this area: the X-Ref grid, the largest, ends at 0 + 350 = 350 across and 35
// + 175 = 210 down.
constexpr int32_t page_width = 352, page_height = 215;

// Drop-down lists and combo boxes give their closed height: the list drops below it.
std::vector<ItemTemplate> general_items() {
  // After the id, kind and text come left, top, width and height. Rows are 16 apart, with labels 2
  // lower than their edits (43 against 41). The ids of the input controls must agree with the
  // constants in general_page.h, through which the page reaches them.
  return {
      {232, ItemKind::label, "Descripti&on:", 7, 43, 72, 8},
      {233, ItemKind::edit, "", 82, 41, 208, 12},
      {237, ItemKind::label, "Do&main:", 7, 59, 72, 8},
      {252, ItemKind::drop_down_list, "", 82, 57, 70, 12, forms::item_sorted},
      {235, ItemKind::label, "&Type:", 160, 59, 40, 8},
      {251, ItemKind::drop_down_list, "", 210, 57, 80, 12, forms::item_sorted},
      {236, ItemKind::label, "Arra&y Dimensions:", 7, 75, 72, 8},
      {248, ItemKind::edit, "", 82, 73, 70, 12},
      {238, ItemKind::label, "Message &Length:", 160, 75, 68, 8},
      {250, ItemKind::edit, "", 230, 73, 60, 12},
      {239, ItemKind::label, "Default &Value:", 7, 91, 72, 8},
      {249, ItemKind::edit, "", 82, 89, 208, 12},
      {240, ItemKind::group_box, "Persistence", 7, 107, 283, 78},
      {241, ItemKind::check_box, "&Use Domain Settings", 14, 119, 120, 10},
      {242, ItemKind::group_box, "Save", 14, 133, 126, 44},
      {243, ItemKind::check_box, "On Tim&e", 21, 145, 100, 10},
      {244, ItemKind::check_box, "On E&xception", 21, 159, 100, 10},
      {245, ItemKind::group_box, "When Restoring", 148, 133, 135, 44},
      {247, ItemKind::radio, "&Set Change Status On", 155, 145, 120, 10, forms::item_group_start},
      {246, ItemKind::radio, "&Set Change Status Off", 155, 159, 120, 10},
  };
}

// Only the first radio button, 303, carries the group start, so 303 to 306 form one choice; a
// radio added to the set must follow without that flag.
std::vector<ItemTemplate> logging_items() {
  return {
      {295, ItemKind::label, "&Log On Table:", 7, 43, 62, 8},
      {296, ItemKind::combo, "", 70, 41, 100, 12},
      {297, ItemKind::check_box, "Log &On Change", 7, 59, 100, 10},
      {298, ItemKind::label, "Log On &Trigger:", 7, 77, 62, 8},
      {202, ItemKind::edit, "", 70, 75, 130, 12},
      {300, ItemKind::group_box, "Log On Interval", 7, 95, 250, 48},
      {301, ItemKind::label, "Log Rat&e:", 14, 109, 50, 8},
      {302, ItemKind::edit, "", 70, 107, 60, 12},
      {303, ItemKind::radio, "&Seconds", 14, 126, 55, 10, forms::item_group_start},
      {304, ItemKind::radio, "&Minutes", 72, 126, 55, 10},
      {305, ItemKind::radio, "Ho&urs", 130, 126, 55, 10},
      {306, ItemKind::radio, "Da&ys", 188, 126, 55, 10},
  };
}

// The edits line up under their headings: raw values at 68, engineering units at 138.
std::vector<ItemTemplate> scaling_items() {
  return {
      {1034, ItemKind::group_box, "Linear Scaling", 7, 41, 250, 78},
      {1036, ItemKind::label, "Raw:", 68, 52, 60, 8},
      {1037, ItemKind::label, "Engineering Units:", 138, 52, 80, 8},
      {1038, ItemKind::label, "Hi&gh:", 14, 65, 52, 8},
      {203, ItemKind::edit, "", 68, 63, 60, 12},
      {206, ItemKind::edit, "", 138, 63, 60, 12},
      {1039, ItemKind::label, "&Low:", 14, 81, 52, 8},
      {204, ItemKind::edit, "", 68, 79, 60, 12},
      {207, ItemKind::edit, "", 138, 79, 60, 12},
      {1040, ItemKind::label, "Disable &Tag:", 14, 99, 52, 8},
      {205, ItemKind::edit, "", 68, 97, 130, 12},
      {1035, ItemKind::group_box, "Deadbanding", 7, 125, 250, 48},
      {1046, ItemKind::label, "&Value:", 14, 139, 52, 8},
      {208, ItemKind::edit, "", 68, 137, 60, 12},
      {1048, ItemKind::radio, "A&bsolute Change", 14, 156, 90, 10, forms::item_group_start},
      {1049, ItemKind::radio, "P&ercent Change", 110, 156, 90, 10},
  };
}

std::vector<ItemTemplate> xref_items() { return {{1059, ItemKind::grid, "", 0, 35, 350, 175}}; }

// The list is taken by value because its items are moved out behind the header's.
void register_page(int32_t id, const char *caption, std::vector<ItemTemplate> own) {
  std::vector<ItemTemplate> items = header_items();
  items.insert(items.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  forms::register_dialog_template(forms::DialogTemplate{id, caption, page_width, page_height, std::move(items)});
}

}  // namespace

int32_t page_template(int32_t id) {
  static std::once_flag once;
  // Later calls skip the registration. Should one throw, call_once does not count it as done and
  // the next call runs the whole block again.
  std::call_once(once, [] {
    register_base_template();
    register_page(107, "General Page", general_items());
    register_page(203, "Logging", logging_items());
    register_page(219, "Scaling/Deadbanding", scaling_items());
    register_page(223, "X-Ref", xref_items());
  });
  // The id comes back unchecked, whether or not a template was registered for it.
  return id;
}

}  // namespace tageditor
