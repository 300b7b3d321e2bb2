// The Logging and Scaling/Deadbanding pages in the test process on FLOW of the sample copy: their
// rows written, found and deleted with the change events a sink of the hub receives, their
// refusals, a client's empty record and the question before the subscript moves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "com/array.h"
#include "com/events.h"
#include "hub_sink.h"
#include "interfaces/tag_editor.h"
#include "server/CTagEditor.h"
#include "sheet/CTagSheet.h"
#include "tageditor_sample.h"

namespace tageditor::testing {
namespace {

using cdbserver::testing::HubSink;

// A closing newline adds no empty line, so "a\nb\n" gives two lines and an empty log gives none.
std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Gives every record asked for, its first element empty: the client has none.
class EmptyRecords final : public com::Object<EmptyRecords, qv::ITagEditorEvents> {
 public:
  void HostDataRequest(int32_t code, com::Variant &data, const std::string & /*context*/) override {
    if (code != qv::HDC_GET_RECORD || !data.is_array()) return;
    // The reply keeps the size of the array it was handed. The other elements hold "x", so a page
    // that wrongly took this for a record would show it.
    std::vector<std::string> record(data.array().strings().size(), "x");
    if (!record.empty()) record[0] = "";
    data = com::Variant(com::Array::of_strings(record));
  }
};

class RecordTablePages : public TagEditorSample {
 protected:
  // The session has to be open before a sheet can be bound to one of its tags.
  RecordTablePages() {
    EXPECT_EQ(0, editor_->OpenSession(install(), app()));
    Bind("FLOW");
  }
  ~RecordTablePages() override {
    sheet_.reset();
    editor_->CloseSession();
  }

  // The General page fills the element every page edits.
  void Bind(const std::string &tag) {
    // The old sheet and its pages are destroyed before the new ones are made, so two sheets never
    // live side by side here.
    sheet_.reset();
    sheet_ = std::make_unique<CTagSheet>("Tag Editor", 0, 0);
    sheet_->SetTagObject(*editor_, install(), app(), tag);
    sheet_->pages().general->OnInitDialog();
  }
  // Every call runs both steps again, so asking for a page anew also loads it anew. The reference
  // is good until the next Bind, as the sheet owns the page.
  static CQVTagPage &Shown(CQVTagPage &page) {
    page.OnInitDialog();
    page.OnSetActive();
    return page;
  }
  CQVTagPage &logging() { return Shown(*sheet_->pages().logging); }
  CQVTagPage &scaling() { return Shown(*sheet_->pages().scaling); }
  // Three events at most: what arrived after a pause long enough for one more.
  std::vector<std::string> Events(const HubSink &sink, int32_t expected) {
    // Waiting for the expected count alone would miss a surplus event; the pause lets one reach
    // the log, and the callers then check the exact number of lines.
    EXPECT_TRUE(sink.received(expected)) << sink.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return lines_of(sink.log());
  }

  com::Ptr<CTagEditor> editor_ = com::make<CTagEditor>();
  std::unique_ptr<CTagSheet> sheet_;
};

TEST_F(RecordTablePages, ALoggingRowIsAddedUpdatedAndDeletedAndEachChangeIsAnnounced) {
  // The sink is made before the first change so that it receives them all.
  HubSink sink;
  CQVTagPage &page = logging();
  EXPECT_FALSE(page.has_record());
  page.SetCurSel(296, page.FindStringPrefix(296, -1, "HOURLY"));
  page.SetDlgItemText(302, "10");
  // Checks 304 and clears the other buttons from 303 to 306.
  page.CheckRadioButton(303, 306, 304);
  page.SetModified(true);
  // False means the save went through; a refused save returns true.
  EXPECT_FALSE(page.SaveRecord());
  EXPECT_TRUE(page.has_record());
  EXPECT_FALSE(page.IsModified());
  page.SetDlgItemText(302, "20");
  page.SetModified(true);
  EXPECT_FALSE(page.SaveRecord());
  // The control is blanked before the page is activated again, so the 20 can only come from the
  // table.
  page.SetDlgItemText(302, "");
  page.OnSetActive();
  EXPECT_EQ("20", page.GetDlgItemText(302));
  EXPECT_EQ(1, page.IsDlgButtonChecked(304));

  page.DeleteRecord();
  EXPECT_FALSE(page.has_record());
  // Deleting when there is no record must announce nothing: two saves and two deletes make three
  // events, not four.
  page.DeleteRecord();
  const std::vector<std::string> events = Events(sink, 3);
  ASSERT_EQ(3u, events.size()) << sink.log();
  // Row ids differ from run to run, so the path is compared only up to the opening brace.
  const std::string row = ">," + app() + "\\trendkeep\\shared\\TRENDHDR!$Row={";
  EXPECT_EQ(0u, events[0].find("1(3):<")) << events[0];
  EXPECT_NE(std::string::npos, events[0].find(row)) << events[0];
  EXPECT_NE(std::string::npos, events[0].find("}\\TRENDOVR!$Row={")) << events[0];
  EXPECT_EQ(0u, events[1].find("2(3):<")) << events[1];
  // The event for the delete ends at the header table, without a row id.
  EXPECT_TRUE(events[2].ends_with(">," + app() + "\\trendkeep\\shared\\TRENDHDR")) << events[2];
}

TEST_F(RecordTablePages, AScalingRowIsDeletedOnceThenAddedAndUpdated) {
  HubSink sink;
  CQVTagPage &page = scaling();
  // The sample copy already has a scaling row for FLOW, so this test begins with the delete and
  // the first save after it is an add.
  EXPECT_TRUE(page.has_record());
  page.DeleteRecord();
  page.DeleteRecord();
  page.SetDlgItemText(203, "4000");
  page.SetDlgItemText(206, "50");
  page.SetModified(true);
  EXPECT_FALSE(page.SaveRecord());
  page.SetDlgItemText(206, "60");
  page.SetModified(true);
  EXPECT_FALSE(page.SaveRecord());
  const std::vector<std::string> events = Events(sink, 3);
  ASSERT_EQ(3u, events.size()) << sink.log();
  EXPECT_EQ(0u, events[0].find("3(2):<")) << events[0];
  // The scaling delete is announced for the domain, one level above the table, unlike the logging
  // delete, which names its header table.
  EXPECT_TRUE(events[0].ends_with(">," + app() + "\\scale\\shared")) << events[0];
  EXPECT_EQ(0u, events[1].find("1(3):<")) << events[1];
  EXPECT_NE(std::string::npos, events[1].find(">," + app() + "\\scale\\shared\\SCALE!$Row={")) << events[1];
  EXPECT_EQ(0u, events[2].find("2(3):<")) << events[2];
  // Only one control is blanked, yet both values are read back, so the row must hold the 60 of the
  // update and still the 4000 of the add.
  page.SetDlgItemText(206, "");
  page.OnSetActive();
  EXPECT_EQ("60", page.GetDlgItemText(206));
  EXPECT_EQ("4000", page.GetDlgItemText(203));
}

TEST_F(RecordTablePages, ARefusedValueKeepsThePageModifiedAndWritesNothing) {
  HubSink sink;
  CQVTagPage &page = scaling();
  page.SetDlgItemText(203, "abc");
  page.SetModified(true);
  // True reports the refusal, and the page stays modified so that the text typed is still pending.
  EXPECT_TRUE(page.SaveRecord());
  EXPECT_EQ(save_failed, page.save_status());
  EXPECT_TRUE(page.IsModified());
  EXPECT_NE(std::string::npos, environment_.log().find("msgbox \"RAWHI : ")) << environment_.log();
  // There is no event to wait for, so the test gives a wrongly sent one time to arrive before it
  // looks at the count.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(0, sink.count());
}

TEST_F(RecordTablePages, WithoutItsDefinitionASaveIsRefusedAloud) {
  // The definition is removed between two sessions, so the second one starts without it. The sheet
  // is then bound again, because the old one belongs to the closed session.
  editor_->CloseSession();
  std::filesystem::remove(install() + "/ac/SCALE.AC");
  ASSERT_EQ(0, editor_->OpenSession(install(), app()));
  Bind("FLOW");
  CQVTagPage &page = scaling();
  page.SetModified(true);
  EXPECT_TRUE(page.SaveRecord());
  EXPECT_NE(std::string::npos, environment_.log().find("title=\"Tag Editor\"")) << environment_.log();
}

TEST_F(RecordTablePages, AClientWithoutARecordClearsTheLoggingFieldsAndKeepsTheScalingOnes) {
  auto client = com::make<EmptyRecords>();
  com::Variant source(editor_->dispatch());
  int32_t cookie = com::advise(source, qv::ITagEditorEvents::iid, com::Variant(client->dispatch()));
  // Set before the pages are initialised and shown, so that they turn to the client for their
  // records.
  sheet_->set_hosted_records(true);
  CQVTagPage &log = *sheet_->pages().logging;
  CQVTagPage &scale = *sheet_->pages().scaling;
  log.OnInitDialog();
  scale.OnInitDialog();
  log.SetDlgItemText(302, "10");
  scale.SetDlgItemText(203, "4000");
  // Both controls are filled beforehand to show the difference: on the same empty reply the
  // logging page clears its field, while the scaling page keeps what was there.
  log.OnSetActive();
  scale.OnSetActive();
  EXPECT_EQ("", log.GetDlgItemText(302));
  EXPECT_EQ("4000", scale.GetDlgItemText(203));
  com::unadvise(source, qv::ITagEditorEvents::iid, cookie);
}

TEST_F(RecordTablePages, MovingTheSubscriptOfAModifiedPageAsksUnderThePagesCaption) {
  // Both answers are No, one for each page, so neither page is saved and both end unmodified.
  environment_.write_script({"msgbox 7", "msgbox 7"});
  // The scaling page comes first, so its box, titled "Warning!", has to stand in the log before
  // the logging page's, titled "Tag Editor". The final comparison of positions relies on this
  // order.
  for (CQVTagPage *page : {&scaling(), &logging()}) {
    page->SetModified(true);
    bool refuse = false;
    page->OnSpin(216, -1, refuse);
    EXPECT_FALSE(page->IsModified());
  }
  const std::string log = environment_.log();
  const size_t warning = log.find("style=4 title=\"Warning!\""), editor = log.find("style=4 title=\"Tag Editor\"");
  EXPECT_NE(std::string::npos, warning) << log;
  EXPECT_NE(std::string::npos, editor) << log;
  EXPECT_LT(warning, editor);
}

}  // namespace
}  // namespace tageditor::testing
