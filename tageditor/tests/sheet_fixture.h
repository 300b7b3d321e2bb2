// Sheets bound in the test process to tags of the sample copy, through an editor object whose
// session the fixture holds open.
#pragma once

#include <memory>
#include <string>

#include "server/CTagEditor.h"
#include "sheet/CTagSheet.h"
#include "tageditor_sample.h"

namespace tageditor::testing {

class SheetFixture : public TagEditorSample {
 protected:
  SheetFixture() : editor_(com::make<CTagEditor>()) { EXPECT_EQ(0, editor_->OpenSession(install(), app())); }
  ~SheetFixture() override { editor_->CloseSession(); }

  std::unique_ptr<CTagSheet> bound(const std::string &tag) {
    auto sheet = std::make_unique<CTagSheet>("Tag Editor", 0, 0);
    sheet->SetTagObject(*editor_, install(), app(), tag);
    return sheet;
  }

  static std::string joined_tabs(const CTagSheet &sheet) {
    std::string tabs;
    for (const std::string &tab : sheet.tab_strip().tabs()) tabs += (tabs.empty() ? "" : "|") + tab;
    return tabs;
  }

  com::Ptr<CTagEditor> editor_;
};

}  // namespace tageditor::testing
