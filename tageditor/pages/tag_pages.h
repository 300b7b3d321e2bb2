// The seven pages of the tag sheet.
#pragma once

#include <memory>

#include "pages/CQVTagPage.h"

namespace tageditor {

struct TagPages {
  std::unique_ptr<CQVTagPage> general, io, xref, alarms, alarm_groups, logging, scaling;
};

// Makes the pages on sheet, General first, then I/O, Cross-reference, Alarms, Alarm groups,
// Logging and Scaling.
TagPages make_tag_pages(forms::PropertySheet &sheet);

// What makes the pages of this process's sheets: make_tag_pages unless replaced.
using PageMaker = TagPages (*)(forms::PropertySheet &sheet);
PageMaker tag_page_maker();
void set_tag_page_maker(PageMaker maker);

}  // namespace tageditor
