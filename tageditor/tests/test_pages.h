// Pages that record what the sheet asks of them, for the sheet's tests: each call goes into the
// journal with the page's name, and a save fails while the journal says so. The first showing
// of a page and each idle turn of the modal run note the sheet's state.
#pragma once

#include <string>
#include <vector>

#include "pages/tag_pages.h"

namespace tageditor::testing {

struct Journal {
  std::vector<std::string> calls;
  bool saves_fail = false;
  // At the last idle turn: the sheet's mode, domain, nested flag and tabs.
  int32_t mode = -2;
  std::string domain, tabs;
  int32_t nested = -1;
  // OK, Close and Apply at the last idle turn, "left,top,width,height", and the client area's height.
  std::vector<std::string> buttons;
  int32_t client_height = 0;
  bool help_visible = true;
};

Journal &journal();
// Makes the journal empty and the sheets of the process use the test pages.
void use_test_pages();
// Back to the editor's own pages.
void use_own_pages();

}  // namespace tageditor::testing
