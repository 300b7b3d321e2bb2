// The General page as a client meets it: QVTagEditor.TagEditor in a process of its own, EditEx
// answered by the prompt script, the hub and its sink in processes of their own, and the
// database server started for a rename.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "com/array.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "hub_sink.h"
#include "qvcfg.h"
#include "tables/definition_search.h"
#include "tables/table_helpers.h"
#include "tables/tag_lookup.h"
#include "tageditor_sample.h"
#include "test_processes.h"

namespace tageditor::testing {
namespace {

using cdbserver::testing::HubSink;
using com::Variant;

class GeneralEdits : public TagEditorSample {
 protected:
  // The server's rename runs the installation's tag-edit program: a stand-in here.
  GeneralEdits() {
    std::filesystem::create_directories(dir_ / "install/bin");
    std::filesystem::copy_file(QV_TGEDIT_STANDIN, dir_ / "install/bin/lgtgedit");
  }

  // EditEx of tag with the possible domains SHARED, USER (and the possible types given): the raw
  // result once the editor's process has ended.
  int32_t EditEx(const std::string &tag, const std::vector<std::string> &types = {}) {
    Variant editor = com::CreateObject("QVTagEditor.TagEditor");
    com::call(editor, "SetPossibleDomains", Variant(com::Array::of_strings({"SHARED", "USER"})));
    if (!types.empty()) com::call(editor, "SetPossibleTypes", Variant(com::Array::of_strings(types)));
    Variant result;
    com::call(editor, "EditEx", install(), app(), tag, int32_t{0}, Variant::ref(result));
    editor = Variant();
    EXPECT_TRUE(Ended("QVTagEditor"));
    return result.raw_boolean();
  }
  bool Ended(const std::string &program) const {
    for (int i = 0; i < 500; ++i) {
      if (cdbserver::testing::process_of(program, environment_.runtime_dir()) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // An attribute of a tag as the library reads it; "-" for a tag that does not exist.
  std::string Attribute(const std::string &tag, int32_t attribute) const {
    QVCFG_SESS *session = nullptr;
    if (qvCfgSess_open(install().c_str(), app().c_str(), &session) != 0) return "?";
    QVCFG_CDB *objects = nullptr;
    QVCFG_TAG *record = nullptr;
    std::string value = "-";
    if (LookupTag(session, tag.c_str(), &objects, &record) == 0) value = TagAttribute(record, attribute);
    EndTagLookup(objects, &record);
    qvCfgSess_close(&session);
    return value;
  }
  // The values of FLOW's SCALE row, "<RAWHI> <ENGHI>".
  std::string FlowScaling() const {
    QVCFG_SESS *session = nullptr;
    if (qvCfgSess_open(install().c_str(), app().c_str(), &session) != 0) return "?";
    QVCFG_AC *ac = nullptr;
    QVCFG_CDB *table = nullptr;
    std::string values = "-";
    if (FindAcByFile(session, "SCALE.AC", &ac) == 0) {
      for (int32_t status = OpenTableAndSelect(ac, "SCALE", &table, nullptr, "SHARED"); status == 0;
           status = qvCfgCDB_select_next(table)) {
        if (PtagFieldValue(table) == "FLOW") {
          values = GetFieldValueCopy(table, "RAWHI").value_or("?") + " " + GetFieldValueCopy(table, "ENGHI").value_or("?");
        }
      }
      CloseTables(ac, table);
    }
    qvCfgSess_close(&session);
    return values;
  }
  // The sink's events after a pause that lets late ones arrive.
  static std::vector<std::string> Events(const HubSink &sink) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<std::string> lines;
    std::istringstream in(sink.log());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The editor's tag event as the sink's AddedTag (5) or UpdatedTag (6) receives it: the path's
  // text and an empty value.
  std::string TagEvent(int32_t dispid) const {
    return std::to_string(dispid) + "(2):" + app() + "\\object\\shared\\object,";
  }
};

TEST_F(GeneralEdits, AnEditedDescriptionIsWrittenAndAnnounced) {
  HubSink sink;
  environment_.write_script({"form CTagSheet 1 107.233=Start_pump"});
  EXPECT_EQ(1, EditEx("PUMP1"));
  EXPECT_EQ("Start_pump", Attribute("PUMP1", QVCFGTAG_ATTR_DESCR));
  EXPECT_EQ(std::vector<std::string>{TagEvent(6)}, Events(sink));
  EXPECT_EQ(0, cdbserver::testing::process_of("QorvCDBServer", environment_.runtime_dir()));
}

TEST_F(GeneralEdits, ANewTagIsCreatedInTheLastPossibleDomain) {
  HubSink sink;
  environment_.write_script({"form CTagSheet 1"});
  EXPECT_EQ(1, EditEx("NEWTAG", {"ANALOG"}));
  EXPECT_EQ("USER", Attribute("NEWTAG", QVCFGTAG_ATTR_DOMAIN));
  EXPECT_EQ("ANALOG", Attribute("NEWTAG", QVCFGTAG_ATTR_TYPE));
  EXPECT_EQ(std::vector<std::string>{TagEvent(5)}, Events(sink));
}

TEST_F(GeneralEdits, AWriteTheLibraryRefusesIsShownAndNotAnnounced) {
  HubSink sink;
  environment_.write_script({"form CTagSheet 1", "msgbox 1", "form CTagSheet 2", "msgbox 7"});
  EXPECT_EQ(0, EditEx("NEWTAG", {"BOGUS"}));
  EXPECT_NE(std::string::npos, environment_.log().find("msgbox \"TAGTYPE : ")) << environment_.log();
  EXPECT_EQ("-", Attribute("NEWTAG", QVCFGTAG_ATTR_TYPE));
  EXPECT_TRUE(Events(sink).empty()) << sink.log();
}

TEST_F(GeneralEdits, ANewNameRenamesTheTagEverywhereThroughTheServer) {
  HubSink sink;
  environment_.write_script({"form CTagSheet 12321 107.213=PUMP2", "form CTagSheet 1 107.233=Again"});
  EXPECT_EQ(1, EditEx("PUMP1")) << environment_.log();
  EXPECT_EQ("-", Attribute("PUMP1", QVCFGTAG_ATTR_DESCR));
  EXPECT_EQ("Again", Attribute("PUMP2", QVCFGTAG_ATTR_DESCR));
  const std::vector<std::string> events = Events(sink);
  // Each referring row (the fixture's alarm acknowledged by PUMP1, the sample's log row
  // triggered by it), the tag's deletion and addition from the server; then the editor's two saves.
  ASSERT_EQ(6u, events.size()) << sink.log();
  EXPECT_EQ(0u, events[0].find("2(3):<")) << events[0];
  EXPECT_NE(std::string::npos, events[0].find("/AL_INFO!$ROW=")) << events[0];
  EXPECT_EQ(0u, events[1].find("2(3):<")) << events[1];
  EXPECT_NE(std::string::npos, events[1].find("/LOGDEF!$ROW=")) << events[1];
  EXPECT_EQ("7(2):" + app() + ",PUMP1", events[2]);
  EXPECT_EQ("5(2):" + app() + ",PUMP2", events[3]);
  EXPECT_EQ(TagEvent(6), events[4]);
  EXPECT_EQ(TagEvent(6), events[5]);
  EXPECT_TRUE(Ended("QorvCDBServer"));
}

TEST_F(GeneralEdits, ARefusedRenameWritesNothingAndKeepsTheSheetOpen) {
  HubSink sink;
  environment_.write_script({"form CTagSheet 1 107.213=1PUMP", "msgbox 1", "form CTagSheet 2", "msgbox 7"});
  const std::string description = Attribute("PUMP1", QVCFGTAG_ATTR_DESCR);
  EXPECT_EQ(0, EditEx("PUMP1"));
  EXPECT_NE(std::string::npos, environment_.log().find("Error attempting to rename tag.")) << environment_.log();
  EXPECT_EQ(description, Attribute("PUMP1", QVCFGTAG_ATTR_DESCR));
  EXPECT_EQ("-", Attribute("1PUMP", QVCFGTAG_ATTR_DESCR));
  EXPECT_TRUE(Events(sink).empty()) << sink.log();
}

TEST_F(GeneralEdits, TheScalingPageWritesTheTagsScalingRow) {
  HubSink sink;
  environment_.write_script({"form CTagSheet 1 219.203=4000 219.206=50"});
  EXPECT_EQ(1, EditEx("FLOW")) << environment_.log();
  EXPECT_EQ("4000 50", FlowScaling().substr(0, 7)) << FlowScaling();
  const std::vector<std::string> events = Events(sink);
  ASSERT_EQ(1u, events.size()) << sink.log();
  // The copy's FLOW has its scaling row already: it is updated.
  EXPECT_EQ(0u, events[0].find("2(3):<")) << events[0];
  EXPECT_NE(std::string::npos, events[0].find(">," + app() + "\\scale\\shared\\SCALE!$Row={")) << events[0];
}

}  // namespace
}  // namespace tageditor::testing
