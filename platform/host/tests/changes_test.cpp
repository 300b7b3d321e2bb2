// Changing the namespace from qvnamespace, in a process of its own, with the relay's hub and a
// tree's sink in processes of theirs.
#include "com/array.h"
#include "com/basic.h"
#include "com/testing/com_environment.h"
#include "error_expect.h"
#include "namespace_fixture.h"
#include "relay_sink.h"
#include "run_program.h"

namespace {

using hosttest::application;
using hosttest::installation;
using hosttest::sample;

// Changes run in a separate program and are read back here by binding anew, so a passing test
// shows that they went through the stored settings and not through memory shared with the test.
class NamespaceChanges : public com::testing::ComTest {
 protected:
  void SetUp() override { hosttest::write_fixture_namespace(); }

  static hosttest::Run qvnamespace(const std::vector<std::string> &args) {
    return hosttest::run_program(QVNAMESPACE_PROGRAM, args);
  }
  // The whole stored text, compared before and after to show that a refused change altered
  // nothing.
  static std::string machine_text() { return hosttest::file_text(settings::scope_file(settings::Scope::machine)); }
  static std::string value(const std::string &path, const std::string &name) {
    return com::CStr(host::bind_object(path)->Get(name));
  }
};

TEST_F(NamespaceChanges, ARenameMovesTheObjectWithEverythingBelowItAndAnnouncesTheOldPath) {
  // One object below the application, which must move with it, and one beside it, which must stay.
  hosttest::expect_done(host::add_object(application, "Objects", "APPOBJECTS", {{"Note", "kept"}}));
  hosttest::expect_done(host::add_object(installation, "OtherApp", "Qvapp", {{"QvappDir", "/apps/other"}}));
  // Made before the change, since it has to be listening when the announcement goes out.
  hosttest::RelaySink sink;
  hosttest::Run run = qvnamespace({"rename", "haldrexns://workspaces/sample/quorvane/sampleapp", "Plant1"});
  EXPECT_EQ(0, run.exit_code) << run.err;
  // The announcement carries the old path, the new name, the class and the old name, in that order
  // and in the stored case although the command used small letters.
  EXPECT_EQ("renamed:" + application + ",Plant1,Qvapp,SampleApp\n",
            sink.log_when("renamed:" + application + ",Plant1,Qvapp,SampleApp\n"));
  EXPECT_EQ("/apps/sample", value(installation + "/Plant1", "QvappDir"));
  EXPECT_EQ("kept", value(installation + "/Plant1/Objects", "Note"));
  EXPECT_COM_ERROR(432, host::bind_object(application));
  // OtherApp was added after SampleApp yet is listed before Plant1: a renamed object moves to the
  // end of its siblings.
  EXPECT_EQ("Quorvane (Qorv) QorvDir=/opt/qorv ServerIP=localhost\n"
            "  OtherApp (Qvapp) QvappDir=/apps/other\n"
            "  Plant1 (Qvapp) QvappDir=/apps/sample\n"
            "    Objects (APPOBJECTS) Note=kept\n",
            host::listing(installation));
}

TEST_F(NamespaceChanges, AddDeleteAndSetAnnounceThePathAndTheClassAsStored) {
  hosttest::RelaySink sink;
  // Path and class are given in another case on purpose; the object and the announcement must use
  // the stored spelling.
  hosttest::Run add = qvnamespace({"add", "HALDREXNS://WORKSPACES/SAMPLE/QUORVANE", "App2", "qvapp", "QvappDir=/apps/two"});
  EXPECT_EQ(0, add.exit_code) << add.err;
  EXPECT_EQ("Qvapp", host::bind_object(installation + "/App2")->get_Class());
  hosttest::Run set = qvnamespace({"set", application, "qvappdir", "/apps/new"});
  EXPECT_EQ(0, set.exit_code) << set.err;
  hosttest::Run removal = qvnamespace({"delete", "haldrexns://workspaces/sample"});
  EXPECT_EQ(0, removal.exit_code) << removal.err;
  // Three lines in the order of the commands. The one for a changed property ends with the new
  // value and then the old one.
  const std::string expected = "added:" + installation + "/App2,Qvapp,App2\n" + application +
                               ",Qvapp,QvappDir,/apps/new,/apps/sample\n" + "deleted:" + sample +
                               ",Workspace,Sample\n";
  EXPECT_EQ(expected, sink.log_when(expected));
  EXPECT_COM_ERROR(432, host::bind_object(application));
  // Deleting the workspace took the installation and its applications along, so nothing is left
  // below Workspaces.
  EXPECT_EQ(0, com::query<qv::IADsContainer>(host::bind_object("HALDREXNS://Workspaces"))->get_Count());
}

TEST_F(NamespaceChanges, ANameThatCannotBeAKeyOrIsTakenIsRefusedWithNothingChangedOrAnnounced) {
  hosttest::RelaySink sink;
  const std::string before = machine_text();
  // Names that are empty, hold a slash, backslash or line break, or open with a blank; names taken
  // by a sibling in another case; the reserved Schema; changes to the root itself; paths that do
  // not exist; and a property name with an equals sign.
  const std::vector<std::vector<std::string>> refused = {
      {"rename", application, ""},
      {"rename", application, "a/b"},
      {"rename", application, "a\\b"},
      {"rename", application, " a"},
      {"rename", application, "a\nb"},
      {"rename", "HALDREXNS://Workspaces", "tag_explorers"},
      {"rename", "HALDREXNS://Workspaces", "schema"},
      {"rename", "HALDREXNS://", "Elsewhere"},
      {"add", "HALDREXNS://", "Schema", "Workspaces"},
      {"add", sample, "quorvane", "Qorv"},
      {"add", "HALDREXNS://Missing", "X", "Workspace"},
      {"delete", "HALDREXNS://"},
      {"delete", "HALDREXNS://Missing"},
      {"set", application, "a=b", "1"},
  };
  for (const std::vector<std::string> &args : refused) {
    hosttest::Run run = qvnamespace(args);
    // The delete commands have two arguments, so the index wraps from 2 to 0 and prints the
    // command again instead of reading past the end.
    EXPECT_EQ(1, run.exit_code) << args[0] << " " << args[2 % args.size()];
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_EQ(before, machine_text());
  // A missing argument is a usage error with exit code 2, apart from the 1 of a refused change.
  EXPECT_EQ(2, qvnamespace({"rename", application}).exit_code);
  // Only the change after them reaches the tree.
  hosttest::expect_done(host::set_property(application, "QvappDir", "/apps/last"));
  const std::string last = application + ",Qvapp,QvappDir,/apps/last,/apps/sample\n";
  // The whole log must equal this one line, so an announcement from any refused command above
  // would make the comparison fail.
  EXPECT_EQ(last, sink.log_when(last));
}

TEST_F(NamespaceChanges, WithoutTheRelayTheChangeIsMadeAndSaysItWasNotAnnounced) {
  settings::Changes unregister;
  // With its class unregistered the relay cannot be created, so the change has no one to pass it
  // on.
  unregister.remove_key("Software\\Classes\\Sablecast.AOEventServer");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, unregister));
  hosttest::Run run = qvnamespace({"set", application, "QvappDir", "/apps/new"});
  // 3 tells a script that the change was made but not announced, as opposed to 1, where nothing
  // was changed.
  EXPECT_EQ(3, run.exit_code);
  EXPECT_NE(std::string::npos, run.err.find("not told")) << run.err;
  EXPECT_EQ("/apps/new", value(application, "QvappDir"));
}

TEST_F(NamespaceChanges, SetInfoIsSeenByOtherProcessesAndAnnouncesNothing) {
  hosttest::RelaySink sink;
  com::Ptr<qv::IADs> object = host::bind_object(application);
  object->Put("TreeDomainView", com::Variant(int32_t{1}));
  object->SetInfo();
  hosttest::Run list = qvnamespace({"list"});
  EXPECT_EQ(0, list.exit_code);
  // The number that was put as a Long is stored and listed as the text 1.
  EXPECT_NE(std::string::npos, list.out.find("    SampleApp (Qvapp) QvappDir=/apps/sample TreeDomainView=1\n")) << list.out;
  // An announced change follows the silent one; if SetInfo had announced anything, the log would
  // hold more than this line.
  hosttest::expect_done(host::set_property(installation, "ServerIP", "plc1"));
  const std::string only = installation + ",Qorv,ServerIP,plc1,localhost\n";
  EXPECT_EQ(only, sink.log_when(only));
}

TEST_F(NamespaceChanges, SetInfoAfterAnotherProcessDeletedTheObjectRaises432AndChangesNothing) {
  // Bound before the deletion, so it goes on holding properties of an object that is no longer
  // stored.
  com::Ptr<qv::IADs> object = host::bind_object(application);
  ASSERT_EQ(0, qvnamespace({"delete", application}).exit_code);
  // Taken after the deletion: SetInfo must not bring the object back by writing its key again.
  const std::string before = machine_text();
  object->Put("QvappDir", com::Variant("/elsewhere"));
  EXPECT_COM_ERROR(432, object->SetInfo());
  EXPECT_EQ(before, machine_text());
}

}  // namespace

namespace {

using BuildNamespace = com::testing::ComTest;

// Uses the plain test environment and writes no fixture, so the listing shows the namespace the
// environment itself provides, with the directories of the samples.
TEST_F(BuildNamespace, NamesTheSampleInstallationAndApplication) {
  hosttest::Run list = hosttest::run_program(QVNAMESPACE_PROGRAM, {"list"});
  EXPECT_EQ(0, list.exit_code);
  const std::string samples = QV_SAMPLES_DIR;
  EXPECT_EQ("HALDREXNS:// (Namespace)\n"
            "  Workspaces (Workspaces)\n"
            "    Sample (Workspace) DisplayName=Sample workspace\n"
            "      Quorvane (Qorv) QorvDir=" + samples + "/install ServerIP=localhost\n"
            "        SampleApp (Qvapp) QvappDir=" + samples + "/app\n"
            "  Tag_Explorers (Tag_Explorers)\n",
            list.out);
  // The listing leaves the schema out, yet its classes can be bound by path.
  com::Ptr<qv::IADsClass> schema = com::query<qv::IADsClass>(host::bind_object("HALDREXNS://Schema/Reference_Object"));
  EXPECT_EQ((std::vector<std::string>{"RefPath"}), schema->get_MandatoryProperties().array().strings());
}

}  // namespace
