// The program as its clients meet it: its command line, and QVTagEditor.TagEditor created by
// ProgID in processes of its own, called late-bound and early-bound from the test process.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "child_process.h"
#include "com/array.h"
#include "com/create.h"
#include "com/events.h"
#include "com/late_binding.h"
#include "hub_sink.h"
#include "interfaces/tag_editor.h"
#include "settings/settings.h"
#include "tageditor_sample.h"
#include "test_processes.h"

namespace tageditor {
namespace {

using com::Variant;

// Matches don't overlap, as the search goes on behind the whole match: "aa" is found once in
// "aaa". The part must not be empty, or the search would resume at the same place for ever.
size_t occurrences(const std::string &text, const std::string &part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Binary mode keeps the bytes as they are, so two reads can be compared exactly. A file that can't
// be opened reads as empty text, the same as an empty file.
std::string file_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The sections of the machine settings that hold the editor's registration, as they stand.
std::string registration_sections() {
  std::string text = file_text(settings::scope_file(settings::Scope::machine)), kept;
  bool inside = false;
  size_t at = 0;
  while (at < text.size()) {
    // A last line without a newline gives npos: the rest of the text is then the line, and the
    // position is set to the end so that the loop stops.
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line[0] == '[') {
      // Each header decides anew for the lines up to the next one. The editor's ids differ only
      // after "213849B" (B7, B8, BA), so that prefix finds the keys named by an id, and the
      // program's name finds the others.
      inside = line.find("213849B") != std::string::npos || line.find("QVTagEditor") != std::string::npos;
    }
    // Blank lines are dropped, so spacing between sections doesn't count in a comparison; the
    // order of the sections does.
    if (inside && !line.empty()) kept += line + "\n";
  }
  return kept;
}

class EditorProcess : public testing::TagEditorSample {
 protected:
  std::string program() const { return QV_TAGEDITOR_PROGRAM; }
  bool running() const { return cdbserver::testing::process_of("QVTagEditor", environment_.runtime_dir()) != 0; }
  // Polls up to 500 times at 10 ms, about 5 s, since the editor's process ends on its own some
  // time after the client lets go of it. The last look decides, so a process that goes during the
  // final pause still counts as ended.
  bool ended() const {
    for (int i = 0; i < 500 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !running();
  }
};

// The steps build on each other: unregistering first gives an empty start, which shows that the
// refused switch wrote nothing and that all the sections compared at the end come from the one
// registration.
TEST_F(EditorProcess, WithoutASwitchItEndsAtOnceAndRegistrationWritesAndRemovesItsKeys) {
  ChildProcess plain({program()});
  EXPECT_EQ(2, plain.wait());
  EXPECT_EQ("", environment_.log());

  ChildProcess unregister({program(), "-UnregServer"});
  ASSERT_EQ(0, unregister.wait());
  EXPECT_EQ("", registration_sections());
  // Unregistering may take only the editor's own keys: both parent keys must still be readable,
  // and CLSID must still hold other classes.
  std::vector<std::string> classes, appids;
  EXPECT_EQ(settings::Status::ok, settings::subkeys(settings::Scope::machine, "Software\\Classes\\CLSID", classes));
  EXPECT_EQ(settings::Status::ok, settings::subkeys(settings::Scope::machine, "Software\\Classes\\AppID", appids));
  EXPECT_FALSE(classes.empty());

  // A switch has to match to its end. One that merely begins with a known switch gets the same
  // exit code 2 as no switch at all, and registers nothing.
  ChildProcess longer({program(), "-RegServerX"});
  EXPECT_EQ(2, longer.wait());
  EXPECT_EQ("", registration_sections());

  // The slash and the capitals are deliberate: the switch is taken with either lead character and
  // in any case.
  ChildProcess registers({program(), "/REGSERVER"});
  ASSERT_EQ(0, registers.wait());
  const std::string clsid = "CLSID\\{213849BA-913E-11D2-B9C9-00609718FE4A}";
  // Compared as one text, so a section that is missing, added or moved fails the test. A line
  // starting with "@=" holds a key's default value; Programmable is expected with no value at all.
  EXPECT_EQ("[Software\\Classes\\AppID\\{213849B8-913E-11D2-B9C9-00609718FE4A}]\n@=QVTagEditor\n"
            "[Software\\Classes\\AppID\\QVTagEditor.EXE]\nAppID={213849B8-913E-11D2-B9C9-00609718FE4A}\n"
            "[Software\\Classes\\QVTagEditor.TagEditor.1]\n@=TagEditor Class\n"
            "[Software\\Classes\\QVTagEditor.TagEditor.1\\CLSID]\n@={213849BA-913E-11D2-B9C9-00609718FE4A}\n"
            "[Software\\Classes\\QVTagEditor.TagEditor]\n@=TagEditor Class\n"
            "[Software\\Classes\\QVTagEditor.TagEditor\\CLSID]\n@={213849BA-913E-11D2-B9C9-00609718FE4A}\n"
            "[Software\\Classes\\QVTagEditor.TagEditor\\CurVer]\n@=QVTagEditor.TagEditor.1\n"
            "[Software\\Classes\\" + clsid + "]\n@=TagEditor Class\nAppID={213849B8-913E-11D2-B9C9-00609718FE4A}\n"
            "[Software\\Classes\\" + clsid + "\\ProgID]\n@=QVTagEditor.TagEditor.1\n"
            "[Software\\Classes\\" + clsid + "\\VersionIndependentProgID]\n@=QVTagEditor.TagEditor\n"
            "[Software\\Classes\\" + clsid + "\\Programmable]\n"
            "[Software\\Classes\\" + clsid + "\\LocalServer32]\n@=" + program() + "\nInstancing=SingleUse\n"
            "[Software\\Classes\\" + clsid + "\\TypeLib]\n@={213849B7-913E-11D2-B9C9-00609718FE4A}\n",
            registration_sections());
}

// An unmodified page's OK is disabled: a sheet that holds no change stays open on OK, and ends
// with 1 once the page holds one.
TEST_F(EditorProcess, EditExAnswersTheSheetsEndCodeAndCloseWritesNothing) {
  std::string objects = file_text(app() + "/object.cdb");
  // The sink has to exist before the editor saves, or the event checked at the end would find no
  // receiver.
  cdbserver::testing::HubSink sink;
  // The first EditEx takes one answer, the second takes two: its first OK meets an unchanged page
  // and the sheet is asked again. That makes three showings for two calls.
  environment_.write_script({"form CTagSheet 2", "form CTagSheet 1", "form CTagSheet 1 107.233=Changed"});
  Variant editor = com::CreateObject("QVTagEditor.TagEditor");
  Variant result;
  // The sheet's code comes back through the by-reference argument, while the call itself returns
  // nothing.
  EXPECT_TRUE(com::call(editor, "EditEx", install(), app(), "MOTOR", int32_t{0}, Variant::ref(result)).is_empty());
  EXPECT_EQ(com::VarType::Boolean, result.type());
  EXPECT_EQ(0, result.raw_boolean());
  EXPECT_EQ(objects, file_text(app() + "/object.cdb"));
  com::call(editor, "EditEx", install(), app(), "MOTOR", int32_t{0}, Variant::ref(result));
  // The Boolean carries the sheet's code 1 and not the usual -1 for true, hence the raw value is
  // read.
  EXPECT_EQ(1, result.raw_boolean());
  std::string log = environment_.log();
  EXPECT_EQ(3u, occurrences(log, "form CTagSheet title=\"Quorvane TagEditor - " + app() + "\" "
                                 "tabs=\"General Page|IDS_STATIC_XREF|Alarm Groups|Alarms|Logging|I/O\""))
      << log;
  EXPECT_NE(std::string::npos, log.find("107.213=\"MOTOR\" 107.215=\"[0]\"")) << log;
  // This is the only reference to the editor, so dropping it lets the process end.
  editor = Variant();
  EXPECT_TRUE(ended());
  EXPECT_TRUE(sink.received(1));
}

TEST_F(EditorProcess, ASecondEditorWhileTheFirstRunsShowsItsGeneralPageAlone) {
  environment_.write_script({"form CTagSheet 2", "form CTagSheet 2", "form CTagSheet 2", "form CTagSheet 2"});
  Variant first = com::CreateObject("QVTagEditor.TagEditor");
  Variant second = com::CreateObject("QVTagEditor.TagEditor.1");
  Variant result;
  com::call(second, "EditEx", install(), app(), "MOTOR", int32_t{0}, Variant::ref(result));
  // Both have to be gone before the third is created. A process still running would make the third
  // show its General page alone, like the second.
  first = Variant();
  second = Variant();
  ASSERT_TRUE(ended());

  Variant third = com::CreateObject("QVTagEditor.TagEditor");
  com::call(third, "EditEx", install(), app(), "MOTOR", int32_t{0}, Variant::ref(result));
  std::string log = environment_.log();
  std::string asked = "form CTagSheet title=\"Quorvane TagEditor - " + app() + "\" tabs=";
  // The closing quote and the text after it pin the whole list: a sheet with more tabs goes on
  // with "|" after "General Page" and isn't counted here.
  EXPECT_EQ(1u, occurrences(log, asked + "\"General Page\" tab=")) << log;
  EXPECT_EQ(1u, occurrences(log, asked + "\"General Page|IDS_STATIC_XREF|Alarm Groups|Alarms|Logging|I/O\"")) << log;
}

// The calls the record grid makes: its tag properties command on a tag field, and a save that
// finds a missing tag.
TEST_F(EditorProcess, TheGridsLateBoundCallsAreAnswered) {
  // Closing the new tag's sheet offers its unsaved tag: No.
  environment_.write_script({"form CTagSheet 2", "form CTagSheet 2", "msgbox 7", "form CTagSheet 1"});
  Variant domains(com::Array::of_strings({"SHARED", "USER"}));
  Variant types(com::Array::of_strings({"ANALOG", "DIGITAL", "FLOAT", "LONGANA", "MESSAGE", "MAILBOX"}));
  Variant properties = com::CreateObject("QVTagEditor.TagEditor");
  com::call(properties, "SetPossibleDomains", domains);
  com::call(properties, "SetPossibleTypes", types);
  // The result argument is left out here, which the late-bound call accepts.
  com::call(properties, "EditEx", install(), app(), "MOTOR", int32_t{0x5A0001});
  properties = Variant();
  // Waits so that the next editor starts as the only one and isn't reduced to its General page.
  EXPECT_TRUE(ended());
  std::string asked = "form CTagSheet title=\"Quorvane TagEditor - " + app() + "\" tabs=";
  EXPECT_EQ(1u, occurrences(environment_.log(),
                            asked + "\"General Page|IDS_STATIC_XREF|Alarm Groups|Alarms|Logging|I/O\""));

  Variant missing = com::CreateObject("QVTagEditor.TagEditor.1");
  com::call(missing, "SetPossibleDomains", Variant(com::Array::of_strings({"SHARED", "USER", "USER"})));
  Variant result;
  // The tag doesn't exist. This call uses up the closed sheet and the No to its message box, so
  // nothing is created and the next call meets a new tag again. There a plain OK ends with 1
  // without an edit, unlike on an existing tag.
  com::call(missing, "Edit", install(), app(), "NEWTAG", Variant::ref(result));
  EXPECT_EQ(com::VarType::Boolean, result.type());
  EXPECT_EQ(0, result.raw_boolean());
  com::call(missing, "Edit", install(), app(), "NEWTAG", Variant::ref(result));
  EXPECT_EQ(1, result.raw_boolean());
  // A new tag gets two tabs, in both calls: the second count also shows that the first call left
  // no tag behind.
  EXPECT_EQ(2u, occurrences(environment_.log(), asked + "\"General Page|IDS_STATIC_XREF\""));
}

// A client that keeps the tag's data: it has a scaling record and two referring tables, and
// notes each request.
class HostSink final : public com::Object<HostSink, qv::ITagEditorEvents> {
 public:
  void HostDataRequest(int32_t code, Variant &data, const std::string &context) override {
    // A request is noted as its code, with ":" and the context where there is one, and a space:
    // "8:ID_SCALE 6 ".
    requests += std::to_string(code) + (context.empty() ? "" : ":" + context) + " ";
    // Answers go back through data. A request that matches no line leaves it as it came, so of the
    // records asked about the client claims only the scaling one.
    if (code == qv::HDC_HAS_RECORD && context == "ID_SCALE") data = Variant::boolean(-1);
    // The count has to agree with the two names given in the next reply.
    if (code == qv::HDC_GET_XREF_TABLE_COUNT) data = Variant(int16_t{2});
    if (code == qv::HDC_GET_XREF_TABLES) data = Variant(com::Array::of_strings({"ALMDEF", "LOGDEF"}));
  }
  std::string requests;
};

TEST_F(EditorProcess, AHostedTagAsksItsClientDuringTheModalCall) {
  environment_.write_script({"form CTagSheet 1 107.233=x", "form CTagSheet 2", "form CTagSheet 1 107.233=y"});
  com::Ptr<qv::ITagEditor> editor = com::create<qv::ITagEditor>("QVTagEditor.TagEditor");
  auto sink = com::make<HostSink>();
  // A second reference to the same editor, needed to connect the sink. It keeps the process alive
  // as well, so both are dropped before the end is awaited.
  Variant source(editor);
  int32_t cookie = com::advise(source, qv::ITagEditorEvents::iid, Variant(sink->dispatch()));
  EXPECT_EQ(com::S_OK, editor->EditHostedTag(install(), app(), "MOTOR"));
  // The whole list is there when the call returns, so the client was called back while it waited.
  // The order counts too: the record questions come first, and the 15 that hands the attributes
  // back on saving comes last.
  EXPECT_EQ("8:ID_ALINFO 8:ID_LOGOVR 8:ID_SCALE 6 2 4 5 11 4 15 ", sink->requests);
  // Closed with Close: the sheet's answer (S_FALSE in the editor's process) reaches a typed
  // proxy as a plain success, which the layer gives every early-bound success code.
  editor->EditHostedTag(install(), app(), "MOTOR");
  // The return value can't tell this closing from an OK, so the log has to show it.
  EXPECT_NE(std::string::npos, environment_.log().find("-> button 2")) << environment_.log();
  // From here on the editor has no client to ask, and the last call must still succeed.
  com::unadvise(source, qv::ITagEditorEvents::iid, cookie);
  EXPECT_EQ(com::S_OK, editor->EditHostedTag(install(), app(), "MOTOR"));
  editor = nullptr;
  source = Variant();
  EXPECT_TRUE(ended());
}

}  // namespace
}  // namespace tageditor
