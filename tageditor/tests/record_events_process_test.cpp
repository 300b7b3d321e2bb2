// A record page in the test process among real processes: its writes reach the table-change hub
// and a sink in a process of its own, and Ctrl+T in a tag field starts a nested editor.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "com/create.h"
#include "hub_sink.h"
#include "interfaces/event_hub.h"
#include "interfaces/record_path.h"
#include "pages/tag_element.h"
#include "record_page_fixture.h"
#include "settings/settings.h"
#include "test_processes.h"

namespace tageditor::testing {
namespace {

using cdbserver::testing::HubSink;

class RecordEvents : public RecordPage {
 protected:
  // Inserts, updates and deletes MOTOR[1]'s row under ALPHA, announcing each as the pages do;
  // the parts of the insert.
  std::string WriteUpdateDelete() {
    Fill("ALPHA", "first", "5");
    EXPECT_TRUE(Insert("ALPHA"));
    EXPECT_EQ(save_written, page_->save_status());
    const std::string parts = page_->record_path_parts()[0] + page_->record_path_parts()[1];
    page_->BroadCastEvent("pagetest.ac", qv::CDB_ADDED_RECORD);
    page_->SetDlgItemText(302, "second");
    page_->ClearRecordPath();
    EXPECT_TRUE(page_->UpdateRecordForTag(header_, "PTROWS"));
    EXPECT_EQ(save_written, page_->save_status());
    page_->BroadCastEvent("pagetest.ac", qv::CDB_UPDATED_RECORD);
    page_->ClearRecordPath();
    EXPECT_TRUE(page_->DeleteRecordForTag(header_, "PTROWS", deleted_row_));
    EXPECT_EQ(save_deleted, page_->save_status());
    page_->BroadCastEvent("pagetest.ac", qv::CDB_DELETED_RECORD, deleted_row_);
    return parts;
  }
  // Whether a QVTagEditor process still runs after at most 5 s.
  bool editor_running() const {
    for (int i = 0; i < 500; ++i) {
      if (cdbserver::testing::process_of("QVTagEditor", environment_.runtime_dir()) == 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  std::string deleted_row_;
};

TEST_F(RecordEvents, WritesReachTheHubWithTheirRecordPath) {
  HubSink sink;
  const std::string parts = WriteUpdateDelete();
  const std::string text = app() + "\\pagetest\\shared" + parts;
  ASSERT_TRUE(sink.received(3)) << sink.log();
  // Each event carries the path object and its text; a deletion names the parents only, and the
  // hub passes no value with it.
  const std::string parents = app() + "\\pagetest\\shared\\PTHDR";
  std::vector<std::string> lines;
  std::istringstream log(sink.log());
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  ASSERT_EQ(3u, lines.size()) << sink.log();
  const std::pair<std::string, std::string> expected[] = {
      {"1(3):<", ">," + text + ","}, {"2(3):<", ">," + text + ","}, {"3(2):<", ">," + parents}};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(0u, lines[i].find(expected[i].first)) << lines[i];
    EXPECT_TRUE(lines[i].ends_with(expected[i].second)) << lines[i];
  }

  auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText(text);
  EXPECT_EQ(app(), path->get_Application());
  EXPECT_EQ("pagetest", path->get_Task());
  EXPECT_EQ("shared", path->get_Domain());
  int16_t levels = 0;
  path->LevelCount(levels);
  ASSERT_EQ(2, levels);
  std::string table, selection, row;
  path->LevelInfo(1, table, selection, row);
  EXPECT_EQ("PTHDR", table);
  EXPECT_EQ(HeaderRowId("ALPHA"), row);
  path->LevelInfo(2, table, selection, row);
  EXPECT_EQ("PTROWS", table);
  EXPECT_EQ(deleted_row_, row);
}

TEST_F(RecordEvents, WithoutTheHubTheWritesStillSucceedQuietly) {
  settings::Changes changes;
  changes.remove_key(com::classes_key(qv::event_hub_progid));
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  page_ = std::make_unique<RowPage>(*sheet_);
  EXPECT_FALSE(page_->has_event_sender());
  WriteUpdateDelete();
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(std::string::npos, environment_.log().find("msgbox")) << environment_.log();
}

// Ctrl+T in the marked tag field opens a nested editor, General page alone, for the tag there,
// and returns when it closes; an unmarked or empty field starts nothing.
TEST_F(RecordEvents, CtrlTInATagFieldOpensANestedEditor) {
  const int32_t mark = AddTagHotKeyMark();
  page_->EnableTagHotKey(rows_);
  EXPECT_EQ(mark, page_->GetItemUserData(311));
  EXPECT_EQ(0, page_->GetItemUserData(302));
  environment_.write_script({"form CTagSheet 2"});
  page_->SetDlgItemText(311, "PUMP1");
  page_->SetDlgItemText(302, "PUMP1");
  page_->item(311)->SetFocus();
  page_->OnHotKey(mark, forms::hot_key_control, 'T');
  EXPECT_FALSE(editor_running());
  const std::string asked = "form CTagSheet title=\"Quorvane TagEditor - " + app() + "\" tabs=\"General Page\"";
  EXPECT_NE(std::string::npos, environment_.log().find(asked)) << environment_.log();
  EXPECT_NE(std::string::npos, environment_.log().find("107.213=\"PUMP1\"")) << environment_.log();

  const std::string before = environment_.log();
  page_->item(302)->SetFocus();
  page_->OnHotKey(mark, forms::hot_key_control, 'T');
  page_->SetDlgItemText(311, "");
  page_->item(311)->SetFocus();
  page_->OnHotKey(mark, forms::hot_key_control, 'T');
  EXPECT_FALSE(editor_running());
  EXPECT_EQ(before, environment_.log());
  DeleteTagHotKeyMark();
}

}  // namespace
}  // namespace tageditor::testing
