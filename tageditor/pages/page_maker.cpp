/*
 * Keeps the process-wide function that makes the tag pages; setting null puts the default,
 * make_tag_pages, back.
 */
#include "pages/tag_pages.h"

namespace tageditor {
namespace {

PageMaker &maker() {
  static PageMaker current = &make_tag_pages;
  return current;
}

}  // namespace

PageMaker tag_page_maker() { return maker(); }

void set_tag_page_maker(PageMaker made_by) { maker() = made_by != nullptr ? made_by : &make_tag_pages; }

}  // namespace tageditor
