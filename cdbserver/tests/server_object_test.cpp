/*
 * Tests a server object made directly in the test process, so its members can be read and replaced
 * as well as its methods called. The tests follow the installation directory from put_Qorv through
 * the marker file check to the value get_Qorv answers, and the library session from opening to
 * release. Message boxes are answered from a script and checked in the environment's log. Tests
 * that need a session call open_session first, which stores the handle in the object's CfgSession.
 * The QORV environment variable belongs to the whole process, so the tests that set it also unset
 * it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "qvcfg_values.h"
#include "server_fixture.h"
#include "sessions/cQorv6.h"

namespace {

using cdbserver::cQorv6;
using com::Variant;

// The base class copies the sample before server_ is made, and server_ is released before the
// copy's directory object goes. The open_session without arguments would hide the base's, which
// the using declaration brings back.
class ServerObject : public cdbserver::testing::SampleCopy {
 protected:
  void open_session() { server_->CfgSession = open_session(server_->CfgControl, install(), app()); }
  using SampleCopy::open_session;

  com::Ptr<cQorv6> server_ = com::make<cQorv6>();
};

// File routines that answer "no file" and keep the paths they were asked for.
class AskedPaths final : public com::Object<AskedPaths, qv::IFileRoutines> {
 public:
  // Notes the path and denies the file, so the caller takes its path for a missing marker.
  bool FileExists(const std::string &path) override {
    asked.push_back(path);
    return false;
  }
  std::string BaseName(const std::string &) override { return ""; }
  std::string DirectoryName(const std::string &) override { return ""; }
  std::string NormalisePath(const std::string &) override { return ""; }
  std::string Extension(const std::string &) override { return ""; }
  std::string ChooseFile(const std::string &, const std::string &, const std::string &, int32_t, int32_t) override {
    return "";
  }
  std::string ReadTextFile(const std::string &) override { return ""; }
  void WriteTextFile(const std::string &, const std::string &, bool) override {}
  void CopyFile(const std::string &, const std::string &) override {}
  void RenameFile(const std::string &, const std::string &) override {}
  void DeleteFile(const std::string &) override {}
  std::vector<std::string> asked;
};

// An empty queue is an array with element 0 alone. The ASSERT leaves just this helper on failure,
// which keeps array() from being called on a value that holds none.
void expect_queue_array(const Variant &array) {
  ASSERT_TRUE(array.is_array());
  EXPECT_EQ(0, array.array().lbound());
  EXPECT_EQ(0, array.array().ubound());
}

// Compares the object's constants by name with the values of the library's header, then checks the
// state a fresh object starts in.
TEST_F(ServerObject, ANewObjectHasTheLibrarysConstantsItsHelpersAndNoSession) {
  std::map<std::string, int32_t> header = qvcfg_header_values();
  for (const cdbserver::CfgConstantName &constant : cdbserver::cfg_constant_names) {
    // value is a pointer to a member of Constants, and at throws for a name that the header lacks,
    // which fails the test.
    EXPECT_EQ(header.at(constant.name), server_->Constants.*constant.value) << constant.name;
  }
  EXPECT_EQ(0, server_->CfgSession);
  EXPECT_EQ(0, server_->CfgAC);
  EXPECT_TRUE(server_->InstallDir.empty());
  EXPECT_FALSE(server_->ASAPMode);
  for (const auto *helper : {static_cast<const void *>(server_->Strings.get()), static_cast<const void *>(server_->Files.get()),
                             static_cast<const void *>(server_->WorkPath.get()), static_cast<const void *>(server_->SparePath.get()),
                             static_cast<const void *>(server_->Guids.get()), static_cast<const void *>(server_->TagAttributes.get()),
                             static_cast<const void *>(server_->EventHub.get())}) {
    EXPECT_NE(nullptr, helper);
  }
  // Two separate path objects are needed: if both were one, work on the spare path would change
  // the other.
  EXPECT_NE(server_->WorkPath.get(), server_->SparePath.get());
  expect_queue_array(server_->Pending.EventTypes);
  expect_queue_array(server_->Pending.RecordPaths);
  for (const Variant &values : server_->Pending.Values) expect_queue_array(values);

  Variant control(server_->get_SessionHandle());
  // SessionHandle hands out the control itself, so a client works on the same sessions as the
  // object does.
  EXPECT_TRUE(com::same_object(control.object(), server_->CfgControl.object()));
  // Without an open session, the handle 0 is refused with -2.
  EXPECT_EQ(-2, com::CLng(com::call(control, "SessNumAc", 0)));
}

TEST_F(ServerObject, WithNothingStoredQorvAsksForTheMarkerAtTheRootAndAnswersTheEnvironment) {
  ::setenv("QORV", "/qorv/of/the/environment", 1);
  auto files = com::make<AskedPaths>();
  // Swaps in the recording routines and keeps the real ones, which go back before the last check.
  com::Ptr<qv::IFileRoutines> real = std::exchange(server_->Files, files);
  EXPECT_EQ("/qorv/of/the/environment", server_->get_Qorv());
  server_->put_Qorv("/nowhere");
  // The marker's path is the directory, a backslash and the file name. With no directory stored,
  // that leaves the marker at the root; the second entry comes from put_Qorv testing its new
  // directory.
  EXPECT_EQ((std::vector<std::string>{"\\qvbuild.id", "/nowhere\\qvbuild.id"}), files->asked);
  server_->Files = real;
  ::unsetenv("QORV");
  // "/nowhere" had no marker and was not stored, so with the variable gone nothing is left to
  // answer.
  EXPECT_EQ("", server_->get_Qorv());
}

// The marker is looked for again on reading, not just on storing.
TEST_F(ServerObject, QorvKeepsADirectoryOnlyWhileItHoldsTheMarker) {
  ::setenv("QORV", "/qorv/of/the/environment", 1);
  server_->put_Qorv(install());
  EXPECT_EQ(install(), server_->get_Qorv());
  // With the marker gone, get_Qorv falls back to the environment, while InstallDir keeps the
  // stored directory.
  std::filesystem::remove(install() + "/qvbuild.id");
  EXPECT_EQ("/qorv/of/the/environment", server_->get_Qorv());
  EXPECT_EQ(install(), server_->InstallDir);
  ::unsetenv("QORV");
}

// put_Qorv compares texts exactly, but the marker is found without regard to case. The same
// directory in other letters therefore counts as a change: it is stored and the session is closed.
TEST_F(ServerObject, QorvInAnotherCaseIsStoredAgainAndClosesTheSessionWhileOneWithoutTheMarkerChangesNothing) {
  server_->put_Qorv(install());
  open_session();
  ASSERT_NE(0, server_->CfgSession);

  server_->put_Qorv(install());  // the same text: nothing happens
  EXPECT_NE(0, server_->CfgSession);
  // A directory without the marker is ignored as a whole: both the stored directory and the
  // session stay.
  server_->put_Qorv(app());  // no qvbuild.id there
  EXPECT_EQ(install(), server_->InstallDir);
  EXPECT_NE(0, server_->CfgSession);

  // On disk the directory is "install"; the marker is still found under this spelling.
  std::string other_case = dir_ / "INSTALL";
  server_->put_Qorv(other_case);
  EXPECT_EQ(other_case, server_->InstallDir);
  EXPECT_EQ(0, server_->CfgSession);
  EXPECT_EQ(other_case, server_->get_Qorv());
  // The session is closed in the library too: a new one opens.
  open_session();
  EXPECT_NE(0, server_->CfgSession);
}

TEST_F(ServerObject, TheChangeBitsTextsOfTheSample) {
  open_session();
  // Reads the texts from the application, so the session has to be open before.
  server_->LoadChangeBitsKeys();
  // The sample's OFF entry has the token N, so no entry gives the text for off.
  EXPECT_EQ("", server_->ChangeBitsTexts[0]);
  EXPECT_EQ("ON", server_->ChangeBitsTexts[1]);
}

// Style 49 is 1 for the buttons OK and Cancel plus 48 for the exclamation icon, and it stays 49
// for both styles passed in. The box's 1 (OK) becomes the answer 0, and its 2 (Cancel) becomes 1.
TEST_F(ServerObject, ALibraryMessageAsksOKAndCancelWithTheExclamationWhateverItsStyle) {
  environment_.write_script({"msgbox 1", "msgbox 2"});
  // Starts at the opposite of the expected answer, so the check fails if the method leaves the
  // argument alone.
  int32_t answer = 1;
  server_->qvcfg2_MessageBox("Caption", "First", 0, answer);
  EXPECT_EQ(0, answer);
  answer = 1;
  server_->qvcfg2_MessageBox("Caption", "Second", 1, answer);
  EXPECT_EQ(1, answer);
  answer = 1;
  server_->qvcfg2_MessageBox("Caption", "Third", 0, answer);  // neither script line nor display: Cancel
  EXPECT_EQ(1, answer);
  std::string log = environment_.log();
  EXPECT_NE(std::string::npos, log.find("msgbox \"First\" style=49 title=\"Caption\" -> 1")) << log;
  EXPECT_NE(std::string::npos, log.find("msgbox \"Second\" style=49 title=\"Caption\" -> 2")) << log;
  EXPECT_NE(std::string::npos, log.find("msgbox \"Third\" style=49 title=\"Caption\" -> 2")) << log;
}

// A rename whose tag-edit program warns: the library shows the warning and asks whether to go
// on, and stops the rename unless both boxes are answered OK.
TEST_F(ServerObject, TheLibraryTakesTheBoxesAnswer) {
  std::filesystem::create_directories(dir_ / "install/bin");
  std::filesystem::copy_file(QV_TGEDIT_STANDIN, dir_ / "install/bin/lgtgedit");
  dir_.write("install/bin/lgtgedit.steer", "check message just a warning\n");
  open_session();
  const Variant &control = server_->CfgControl;
  // Selects the object by its old name, writes the new name into the tag and updates the selected
  // object with it, returning the update's status. The tag and the error object are made for one
  // call and destroyed at its end, after the selection has ended.
  auto rename = [&](const std::string &from, const std::string &to) {
    int32_t objects = 0, tag = 0, valerr = 0;
    com::call(control, "ObjGetCdb", server_->CfgSession, Variant::ref(objects));
    com::call(control, "TagCreate", Variant::ref(tag));
    com::call(control, "ValErrCreate", Variant::ref(valerr));
    com::call(control, "ObjSelectBegin", objects);
    EXPECT_EQ(0, com::CLng(com::call(control, "ObjSelectName", objects, from, tag)));
    com::call(control, "TagSetAttrval", tag, server_->Constants.QVCFGTAG_ATTR_NAME, to);
    int32_t status = com::CLng(com::call(control, "ObjSelectUpdate", objects, tag, valerr));
    com::call(control, "ObjSelectEnd", objects);
    com::call(control, "TagDestroy", Variant::ref(tag));
    com::call(control, "ValErrDestroy", Variant::ref(valerr));
    return status;
  };
  // Each rename uses up two answers. The first gets OK and Cancel and is stopped, so FLOW keeps
  // its name and can be renamed again; the second gets OK twice and goes through.
  environment_.write_script({"msgbox 1", "msgbox 2", "msgbox 1", "msgbox 1"});
  EXPECT_EQ(-24, rename("FLOW", "OUTFLOW"));  // QVCFG_E_TAGEDIT: the question was cancelled
  EXPECT_EQ(0, rename("FLOW", "OUTFLOW"));
  std::string log = environment_.log();
  EXPECT_NE(std::string::npos, log.find("msgbox \"just a warning\" style=49")) << log;
}

// The library's sessions belong to the process. The second object could not open one on the same
// copy if the first had left its session open.
TEST_F(ServerObject, ReleasingTheObjectClosesItsSession) {
  open_session();
  server_.reset();
  auto next = com::make<cQorv6>();
  EXPECT_NE(0, open_session(next->CfgControl, install(), app()));
}

TEST_F(ServerObject, MergeRecordsByName) {
  // Records are columns of four elements with the name in element 1. Column 0 is unused, so these
  // arrays hold one and two records.
  com::Array forward(com::VarType::Variant, {{0, 3}, {0, 1}}), backward(com::VarType::Variant, {{0, 3}, {0, 2}});
  forward.set({1, 1}, Variant("C"));
  backward.set({1, 1}, Variant("A"));
  backward.set({1, 2}, Variant("B"));
  Variant records(std::move(forward)), records2(std::move(backward));
  // Called by name through a Variant, as a client would, with both arrays passed by reference
  // because the method changes them.
  Variant merged = com::call(Variant(server_), "MergeRecords", Variant::ref(records), Variant::ref(records2));
  // C merged with A and B gives A, B, C in columns 1 to 3.
  ASSERT_EQ(3, merged.array().ubound(2));
  EXPECT_EQ("B", com::CStr(merged.array().get({1, 1})));
  EXPECT_EQ("C", com::CStr(merged.array().get({1, 3})));
  // Both arguments come back emptied, with column 0 alone.
  EXPECT_EQ(0, records.array().ubound(2));
  EXPECT_EQ(0, records2.array().ubound(2));
}

}  // namespace
