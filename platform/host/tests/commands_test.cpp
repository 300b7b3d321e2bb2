// The namespace commands and status checks, driven as the tree drives them.
#include "com/array.h"
#include "com/basic.h"
#include "com/testing/com_environment.h"
#include "error_expect.h"
#include "interfaces/menu_action.h"
#include "namespace_fixture.h"
#include "relay_sink.h"

namespace {

using hosttest::application;
using hosttest::installation;

// Runs the rename and delete commands and their status checks through their COM interfaces, on a
// namespace that SetUp writes anew for each test. The helpers ask the object under test which
// properties it requires, fill in those, and then execute or check. The outcome is read from the
// return code, the last error, the namespace itself and the log of a relay client. One command
// object serves a whole test, so run clears what the previous command left before it sets
// anything.
class NamespaceCommands : public com::testing::ComTest {
 protected:
  void SetUp() override { hosttest::write_fixture_namespace(); }

  // Checks the lower bound as well, so every list a test reads this way is also shown to start at
  // 0.
  static std::vector<std::string> names(const com::Variant &list) {
    EXPECT_EQ(0, list.array().lbound());
    return list.array().strings();
  }
  // ClearProperties, each required value (NEWADSNAME the new name, any other the node's
  // property), "Qorv" as every action object gets it, then Execute.
  int32_t run(const std::string &command, const std::string &path, const std::string &new_name = "") {
    commands_->ClearProperties();
    for (const std::string &name : names(commands_->RequiredProperties(command))) {
      // RENAME asks for ADSPATH and NEWADSNAME and so gets path and new_name; DELETE asks for
      // ADSPATH alone, so the empty default of new_name goes unused.
      commands_->SetProperty(name, com::Variant(name == "NEWADSNAME" ? new_name : path));
      EXPECT_EQ("", commands_->GetLastError());
    }
    commands_->SetProperty("Qorv", com::Variant("/opt/qorv"));
    return commands_->Execute(command);
  }
  static int16_t status(const char *progid, const std::string &path) {
    com::Ptr<qv::INSStatus> check = com::create<qv::INSStatus>(progid);
    check->ClearProperties();
    for (const std::string &name : names(check->RequiredProperties())) check->SetProperty(name, com::Variant(path));
    return check->Status();
  }

  com::Ptr<qv::IMenuAction> commands_ = com::create<qv::IMenuAction>("PLNameSpaceCommands.MenuCommands");
};

TEST_F(NamespaceCommands, RenameAndDeleteNeedThePathAndTheNewName) {
  EXPECT_EQ((std::vector<std::string>{"ADSPATH", "NEWADSNAME"}), names(commands_->RequiredProperties("RENAME")));
  EXPECT_EQ((std::vector<std::string>{"ADSPATH"}), names(commands_->RequiredProperties("delete")));
  EXPECT_EQ((std::vector<std::string>{"RENAME", "DELETE"}), names(commands_->get_Commands()));
}

TEST_F(NamespaceCommands, RenameAndDeleteChangeTheNamespaceAndAnnounceIt) {
  // The sink joins the relay in its constructor, so it has to exist before the first command or
  // the announcements would pass it by.
  hosttest::RelaySink sink;
  EXPECT_EQ(0, run("RENAME", application, "Plant1"));
  EXPECT_EQ("", commands_->GetLastError());
  // Renamed to Plant1 and looked up as plant1: the lookup ignores case.
  EXPECT_EQ("Qvapp", host::bind_object(installation + "/plant1")->get_Class());
  EXPECT_EQ(0, run("DELETE", installation + "/Plant1"));
  const std::string expected =
      "renamed:" + application + ",Plant1,Qvapp,SampleApp\ndeleted:" + installation + "/Plant1,Qvapp,Plant1\n";
  // The sink's peer is another process and may log after Execute has returned, hence the wait
  // instead of a single read.
  EXPECT_EQ(expected, sink.log_when(expected));
  EXPECT_COM_ERROR(432, host::bind_object(installation + "/Plant1"));
}

TEST_F(NamespaceCommands, ARefusedCommandAnswers1WithItsReasonAndChangesNothing) {
  const std::string before = host::listing();
  EXPECT_EQ(1, run("RENAME", application, "a/b"));
  EXPECT_NE(std::string::npos, commands_->GetLastError().find("a/b")) << commands_->GetLastError();
  EXPECT_EQ(1, run("DELETE", "HALDREXNS://"));
  EXPECT_FALSE(commands_->GetLastError().empty());
  commands_->ClearProperties();
  // With no property set, the refusal comes as the return code 1, not as a raised error.
  EXPECT_EQ(1, commands_->Execute("RENAME"));
  EXPECT_EQ(1, run("MOVE", application));
  EXPECT_EQ(before, host::listing());
}

TEST_F(NamespaceCommands, RenameAndDeleteAreAllowedForObjectsButNotForTheRoot) {
  for (const char *progid : {"PLNameSpaceCommands.PLNS_RenameStatus", "PLNameSpaceCommands.PLNS_DeleteStatus"}) {
    EXPECT_EQ(1, status(progid, application)) << progid;
    EXPECT_EQ(1, status(progid, "HALDREXNS://Workspaces")) << progid;
    EXPECT_EQ(0, status(progid, "HALDREXNS://")) << progid;
    // A path that names nothing answers 0, like the root, and raises no error.
    EXPECT_EQ(0, status(progid, "HALDREXNS://Missing")) << progid;
  }
}

}  // namespace
