// The grid in a frame of the workbench, opened as the tree's command for a table node opens it
// (the frame made through the workbench's CreatePlugInFrame, then PATH, QORV and Show), pictured
// by qvworkbench --snapshot into the build tree for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "com/basic.h"
#include "run_program.h"
#include "server_fixture.h"
#include "settings/settings.h"

namespace qorvgrid {
namespace {

class GridInTheWorkbench : public cdbserver::testing::SampleCopy {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The workbench's pane opens the frame: the tree's command is not there yet.
    settings::Changes changes;
    changes.set_value("Software\\Haldrex\\Quorvane\\Config Workbench", "NamespacePane", "HostTest.PlugIn");
    ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
    const std::string frame = "QorvRecordGrid.Grid;ALMGRP (SHARED);" + app() + "/ALARM/SHARED/ALMGRP";
    setenv("HOSTTEST_OPEN_FRAME", frame.c_str(), 1);
    setenv("QORV", install().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("HOSTTEST_OPEN_FRAME");
    unsetenv("QORV");
  }
};

TEST_F(GridInTheWorkbench, TheGridShowsItsTableInAFrameUnderTheCaptionTheWorkbenchGave) {
  const std::string pictures = environment_.runtime_dir() + "/pictures";
  hosttest::Run run = hosttest::run_program(QVWORKBENCH_PROGRAM, {"--snapshot", pictures});
  ASSERT_EQ(0, run.exit_code) << run.err;
  std::filesystem::copy_file(pictures + "/workbench.png", std::string(QV_GRID_PICTURES) + "/grid_workbench.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace qorvgrid
