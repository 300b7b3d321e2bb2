// qvworkbench --snapshot as users run it, offscreen, on the build's namespace.
#include <QImage>
#include <set>

#include "com/testing/com_environment.h"
#include "host/namespace.h"
#include "run_program.h"
#include "settings/settings.h"

namespace {

// Runs the real program as a child process and checks its exit code and output, so whatever a test
// wants to vary has to reach it through the environment or the machine settings.
class WorkbenchSnapshot : public com::testing::ComTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // HostTest.PlugIn, chosen below as the pane, answers no Nodes, so print_pane writes its
    // heading and nothing under it.
    setenv("HOSTTEST_LOG", (environment_.runtime_dir() + "/plugins.log").c_str(), 1);
    settings::Changes changes;
    changes.set_value("Software\\Haldrex\\Quorvane\\Config Workbench", "NamespacePane", "HostTest.PlugIn");
    ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  }
  // The variables belong to the test process itself, so they are taken back here rather than left
  // for whatever test runs next.
  void TearDown() override {
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("HOSTTEST_LOG");
  }
  hosttest::Run snapshot() const {
    return hosttest::run_program(QVWORKBENCH_PROGRAM, {"--snapshot", environment_.runtime_dir() + "/pictures"});
  }
};

TEST_F(WorkbenchSnapshot, ListsTheNamespaceAndWritesAPictureOfTheWindow) {
  hosttest::Run run = snapshot();
  ASSERT_EQ(0, run.exit_code) << run.err;
  const std::string samples = QV_SAMPLES_DIR, picture = environment_.runtime_dir() + "/pictures/workbench.png";
  EXPECT_EQ("Namespace: " + settings::scope_file(settings::Scope::machine) + "\n" +
                "HALDREXNS:// (Namespace)\n"
                "  Workspaces (Workspaces)\n"
                "    Sample (Workspace) DisplayName=Sample workspace\n"
                "      Quorvane (Qorv) QorvDir=" + samples + "/install ServerIP=localhost\n"
                "        SampleApp (Qvapp) QvappDir=" + samples + "/app\n"
                "  Tag_Explorers (Tag_Explorers)\n"
                "Pane:\n"
                "Picture of the window: " + picture + "\n",
            run.out)
      << "the test plug-in answers no Nodes";
  QImage image(QString::fromStdString(picture));
  ASSERT_FALSE(image.isNull());
  std::set<QRgb> colours;
  // One pixel in sixteen is enough to tell a drawn window from a blank one: a picture of a single
  // colour would leave one entry in the set.
  for (int y = 0; y < image.height(); y += 4) {
    for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 1u);
}

// Applying the same value name again replaces the pane that SetUp chose. The placeholder has an
// empty text, so its line starts with three blanks: two for depth 1 and one from the " [" before
// the key.
TEST_F(WorkbenchSnapshot, TheTreeAsPaneListsTheNamespaceRootWithItsPlaceholder) {
  settings::Changes tree_pane;
  tree_pane.set_value("Software\\Haldrex\\Quorvane\\Config Workbench", "NamespacePane", "QorvTreeLib.QorvTree");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, tree_pane));
  hosttest::Run run = snapshot();
  ASSERT_EQ(0, run.exit_code) << run.err;
  EXPECT_NE(std::string::npos, run.out.find("\nPane:\nHALDREXNS: [HALDREXNS://]\n   [HALDREXNS:///PlaceHolder]\nPicture"))
      << run.out;
}

// With the key missing and no subkeys below it, main stops before it creates the application, and
// the message goes to stdout, not stderr.
TEST_F(WorkbenchSnapshot, WithoutANamespaceItSaysSo) {
  settings::Changes removal;
  removal.remove_key(host::namespace_key);
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, removal));
  hosttest::Run run = snapshot();
  EXPECT_EQ(1, run.exit_code);
  EXPECT_EQ("No namespace in " + settings::scope_file(settings::Scope::machine) + "\n", run.out);
}

TEST_F(WorkbenchSnapshot, WithoutADisplayTheWindowNeedsOne) {
  // The offscreen platform without --snapshot would give the same message, so it is unset too and
  // the missing display alone decides.
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  hosttest::Run run = hosttest::run_program(QVWORKBENCH_PROGRAM, {});
  EXPECT_EQ(1, run.exit_code);
  EXPECT_EQ("qvworkbench needs a display (or --snapshot with QT_QPA_PLATFORM=offscreen)\n", run.err);
}

}  // namespace
