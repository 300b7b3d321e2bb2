// The workbench's frames and pane, offscreen, with the test plug-ins: HostTest.PlugIn in this
// process (also registered as the record grid) and HostTest.RemotePlugIn in a process of its own.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/registration.h"
#include "com/testing/com_environment.h"
#include "host/workbench.h"
#include "namespace_fixture.h"
#include "settings/settings.h"

namespace {

using com::Variant;

// Drives a workbench through opening, reusing, captioning and closing frames, and through the life
// of its pane, and checks the calls the plug-ins saw. SetUp points the plug-ins at a log file and
// makes the test plug-in both the pane's class and the record grid's. A test acts on the
// workbench, then takes a plug-in's lines from that file by its log name and compares their order.
// The open helper leaves its two result flags in members, which the tests read straight after the
// call.
class WorkbenchTest : public com::testing::ComTest {
 protected:
  void SetUp() override {
    log_path_ = environment_.runtime_dir() + "/plugins.log";
    // Set before any plug-in process starts, so the remote plug-in inherits it and writes to the
    // same file.
    setenv("HOSTTEST_LOG", log_path_.c_str(), 1);
    settings::Changes changes;
    changes.set_value(host::workbench_key, host::pane_value, "HostTest.PlugIn");
    // The record grid the editor asks for is made from QorvRecordGrid.Grid: the test plug-in here.
    changes.set_value("Software\\Classes\\QorvRecordGrid.Grid\\CLSID", "@", "{56C8882F-F5B4-4C08-AE51-18B4BE4E1E8E}");
    ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  }
  void TearDown() override { unsetenv("HOSTTEST_LOG"); }

  // The calls one plug-in received, in order.
  std::vector<std::string> calls_of(const std::string &who) const {
    std::vector<std::string> calls;
    std::istringstream lines(hosttest::file_text(log_path_));
    for (std::string line; std::getline(lines, line);) {
      // The space is part of the prefix, so plugin1 does not also collect the lines of plugin10.
      if (line.rfind(who + " ", 0) == 0) calls.push_back(line.substr(who.size() + 1));
    }
    return calls;
  }
  // Works for HostTest.PlugIn, which has LogName; the remote plug-in's lines are found under the
  // fixed name "remote".
  static std::string name_of(const com::Ptr<com::IDispatch> &plug_in) {
    return com::CStr(com::get(Variant(plug_in), "LogName"));
  }
  com::Ptr<com::IDispatch> open(host::Workbench &workbench, const std::string &prog_id, const std::string &path = "",
                                bool cache = false) {
    // Reset so that a flag seen after the call was set by this call and not by an earlier one.
    new_window_ = handled_ = false;
    return workbench.create_plug_in_frame(prog_id, "Caption of " + path, path, cache, "$Table", new_window_, handled_);
  }
  static void set(const com::Ptr<com::IDispatch> &plug_in, const std::string &name, const std::string &value) {
    // This is an ordinary SetProperty call, so it adds a line to the plug-in's log too.
    com::query<qv::ICWPlugIn>(plug_in)->SetProperty(name, Variant(value));
  }
  static bool ends(pid_t process) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Signal 0 delivers nothing and just tells whether the process exists.
    while (::kill(process, 0) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  std::string log_path_;
  bool new_window_ = false, handled_ = false;
  // The pane test finds these three again as ADSPATH, QORV and QVAPP.
  host::Workbench::Options options_{"HALDREXNS://Workspaces", "/opt/qorv", "/apps/sample"};
};

TEST_F(WorkbenchTest, ANewFrameSitesThePlugInAndGivesItTheFrameAndTheCaptionTemplate) {
  host::Workbench workbench(options_);
  com::Ptr<com::IDispatch> plug_in = open(workbench, "HostTest.PlugIn", "path1");
  ASSERT_TRUE(plug_in);
  EXPECT_TRUE(new_window_);
  ASSERT_EQ(1u, workbench.frames().size());
  const host::PlugInFrame &frame = *workbench.frames()[0];
  EXPECT_TRUE(frame.sited());
  EXPECT_EQ("Caption of path1", frame.form()->get_Caption());
  // InitProperties and not ReadProperties, since a plug-in in a new frame has no stored properties
  // to read.
  EXPECT_EQ((std::vector<std::string>{"SetSite", "InitProperties", "SetCWFrame ICWFrame", "CaptionTemplateString=$Table"}),
            calls_of(name_of(plug_in)));
  // The surface fills the frame's form and follows its size.
  forms::UserControl *surface = com::query<host::ISitedControl>(plug_in)->surface();
  frame.form()->Move(0, 0, 6000, 4000);
  // Compared with the form's inner size, which is what the surface can fill, not with the 6000 by
  // 4000 of the whole form.
  EXPECT_EQ(frame.form()->get_ScaleWidth(), surface->get_Width());
  EXPECT_EQ(frame.form()->get_ScaleHeight(), surface->get_Height());
}

TEST_F(WorkbenchTest, WithCacheEnableOpenFramesAreAskedLatestFirstWhetherTheyFollowThePath) {
  host::Workbench workbench(options_);
  com::Ptr<com::IDispatch> first = open(workbench, "HostTest.PlugIn", "a");
  set(first, "SYNC", "0");
  // A frame of another class, opened later, so it is the current one and the search has to pass
  // over it to reach the first.
  com::Ptr<com::IDispatch> other = open(workbench, "HostTest.RemotePlugIn");
  // The ProgID is in lower case on purpose: the class is matched without regard to case. The first
  // plug-in answers 0, so the same object comes back and its frame takes the new caption.
  EXPECT_EQ(first.get(), open(workbench, "hosttest.plugin", "b", true).get());
  EXPECT_FALSE(new_window_);
  EXPECT_EQ(workbench.frames()[0].get(), workbench.current());
  EXPECT_EQ("Caption of b", workbench.frames()[0]->caption());
  EXPECT_EQ("QuerySynchronize b 1", calls_of(name_of(first)).back());

  set(first, "SYNC", "1");
  // Now the open frame declines with 1, so a third frame is made.
  com::Ptr<com::IDispatch> second = open(workbench, "HostTest.PlugIn", "c", true);
  EXPECT_TRUE(new_window_);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(3u, workbench.frames().size());

  set(second, "SYNC", "-1");
  set(first, "SYNC", "0");
  // With -1 from the second plug-in there is no object and no new frame, and handled_ tells this
  // apart from a class that could not be made.
  EXPECT_FALSE(open(workbench, "HostTest.PlugIn", "d", true));
  EXPECT_TRUE(handled_);
  // The latest frame's answer ended the search: the first was not asked.
  std::vector<std::string> asked = calls_of(name_of(first));
  EXPECT_EQ(asked.end(), std::find(asked.begin(), asked.end(), "QuerySynchronize d 1"));
  EXPECT_EQ(3u, workbench.frames().size());
}

TEST_F(WorkbenchTest, AClassThatCannotBeMadeGivesNothingUnhandledAndNoFrame) {
  host::Workbench workbench(options_);
  // Null with handled_ false means that nothing was made and nobody dealt with the request.
  EXPECT_FALSE(open(workbench, "No.Such.Class", "x"));
  EXPECT_FALSE(handled_);
  EXPECT_FALSE(new_window_);
  EXPECT_TRUE(workbench.frames().empty());
}

TEST_F(WorkbenchTest, SetFrameCaptionCaptionsTheFrameOfThatWindowOnly) {
  host::Workbench workbench(options_);
  com::Ptr<com::IDispatch> first = open(workbench, "HostTest.PlugIn", "a");
  open(workbench, "HostTest.PlugIn", "b");
  com::Ptr<qv::ICWFrame> frame = com::query<qv::ICWFrame>(workbench.frame_object());
  frame->SetFrameCaption(com::query<qv::ICWPlugIn>(first)->get_hWnd(), "ALARMS - AL_DEF");
  // A handle that belongs to no frame is passed over without an error, and both captions stay as
  // they are.
  frame->SetFrameCaption(-5, "nobody");
  EXPECT_EQ("ALARMS - AL_DEF", workbench.frames()[0]->caption());
  EXPECT_EQ("Caption of b", workbench.frames()[1]->caption());
}

TEST_F(WorkbenchTest, APlugInOfAnotherProcessGetsItsFileBeforeTheFrameIsAnsweredAndCallsTheFrameBack) {
  host::Workbench workbench(options_);
  workbench.set_main_window_handle(4242);
  com::Ptr<com::IDispatch> editor = open(workbench, "HostTest.RemotePlugIn", "/apps/sample/SHARED/rxl/pumps.prg");
  ASSERT_TRUE(editor);
  EXPECT_TRUE(new_window_);
  ASSERT_EQ(1u, workbench.frames().size());
  // The remote plug-in offers no ISitedControl, so its frame holds it without siting it.
  EXPECT_FALSE(workbench.frames()[0]->sited());
  // Read right after open returns, so Load must have happened before the frame was answered.
  EXPECT_EQ((std::vector<std::string>{"SetCWFrame ICWFrame", "CaptionTemplateString=$Table",
                                      "Load /apps/sample/SHARED/rxl/pumps.prg 0"}),
            calls_of("remote"));

  // The plug-in calls the frame back before this call returns, so the workbench has to serve an
  // incoming call while its own is still waiting.
  com::call(Variant(editor), "OpenRecordGrid", "/apps/sample/SHARED/rxl/TRIGGERS");
  ASSERT_EQ(2u, workbench.frames().size());
  const host::PlugInFrame &grid = *workbench.frames()[1];
  EXPECT_TRUE(grid.sited());
  EXPECT_EQ("Exprit Triggers", grid.caption());
  std::vector<std::string> grid_calls = calls_of(name_of(grid.object()));
  // Guards the end() - 2 below, which would leave the vector if fewer than two calls were logged.
  ASSERT_GE(grid_calls.size(), 2u);
  EXPECT_EQ((std::vector<std::string>{"SetProperty PATH=/apps/sample/SHARED/rxl/TRIGGERS", "Show"}),
            std::vector<std::string>(grid_calls.end() - 2, grid_calls.end()));
  std::vector<std::string> remote = calls_of("remote");
  EXPECT_EQ((std::vector<std::string>{"MainWindowHandle=4242", "RecordGrid object"}),
            std::vector<std::string>(remote.end() - 2, remote.end()));

  // Asked while the plug-in is still held, because nothing could answer after the release.
  pid_t process = static_cast<pid_t>(com::CLng(com::call(Variant(editor), "ProcessId")));
  // The test's own reference has to go first, or the plug-in would survive the closing of its
  // frame and its process would not end.
  editor = nullptr;
  EXPECT_TRUE(workbench.close_frame(*workbench.frames()[0]));
  EXPECT_TRUE(ends(process));
  remote = calls_of("remote");
  EXPECT_EQ((std::vector<std::string>{"QueryUnload 0", "Released"}), std::vector<std::string>(remote.end() - 2, remote.end()));
}

TEST_F(WorkbenchTest, ABlankPathLoadsNoFile) {
  host::Workbench workbench(options_);
  ASSERT_TRUE(open(workbench, "HostTest.RemotePlugIn", "  "));
  // The frame is still made; the Load line is all that is missing compared with a real path.
  EXPECT_EQ((std::vector<std::string>{"SetCWFrame ICWFrame", "CaptionTemplateString=$Table"}), calls_of("remote"));
}

TEST_F(WorkbenchTest, ClosingAFrameLetsThePlugInGoInTheOrderTheTreeReliesOn) {
  host::Workbench workbench(options_);
  // The plug-in is held by a temporary that ends with this statement, so closing the frame can
  // release it and "Released" gets logged.
  std::string name = name_of(open(workbench, "HostTest.PlugIn", "a"));
  ASSERT_TRUE(workbench.close_frame(*workbench.frames()[0]));
  EXPECT_TRUE(workbench.frames().empty());
  std::vector<std::string> calls = calls_of(name);
  // The first four lines come from opening the frame and are skipped. The properties are written
  // before the surface is hidden, and the container object is already gone by the time Hide runs.
  EXPECT_EQ((std::vector<std::string>{"QueryUnload 0", "WriteProperties", "Hide container=Nothing",
                                      "SetSite(Nothing) container=Nothing", "Released"}),
            std::vector<std::string>(calls.begin() + 4, calls.end()));
}

TEST_F(WorkbenchTest, ACancelKeepsTheFrameAndTheWorkbench) {
  host::Workbench workbench(options_);
  com::Ptr<com::IDispatch> plug_in = open(workbench, "HostTest.PlugIn", "a");
  set(plug_in, "CANCELUNLOAD", "1");
  EXPECT_FALSE(workbench.close_frame(*workbench.frames()[0]));
  EXPECT_FALSE(workbench.close_all());
  EXPECT_FALSE(workbench.exit());
  EXPECT_EQ(1u, workbench.frames().size());
  // The last question came from exit and carries mode 1, where closing a single frame asks with 0.
  EXPECT_EQ("QueryUnload 1", calls_of(name_of(plug_in)).back());
  set(plug_in, "CANCELUNLOAD", "0");
  EXPECT_TRUE(workbench.exit());
}

TEST_F(WorkbenchTest, ThePaneIsSitedGivenItsPropertiesAndShown) {
  host::Workbench workbench(options_);
  workbench.open_pane();
  ASSERT_TRUE(workbench.pane());
  EXPECT_EQ("", workbench.status_text());
  // The three properties come in the order of the plug-in's required list, after a ClearProperties
  // and before Show. Unlike a new frame, the pane gets no caption template.
  EXPECT_EQ((std::vector<std::string>{"SetSite", "InitProperties", "SetCWFrame ICWFrame", "ClearProperties",
                                      "SetProperty ADSPATH=HALDREXNS://Workspaces", "SetProperty QORV=/opt/qorv",
                                      "SetProperty QVAPP=/apps/sample", "Show"}),
            calls_of(name_of(workbench.pane()->object())));
}

TEST_F(WorkbenchTest, ThePanesPropertiesWrittenAtExitComeBackAtTheNextStartDefaultsNotStored) {
  {
    // The inner scope destroys the first workbench, so the second can know the greeting from the
    // settings alone.
    host::Workbench workbench(options_);
    workbench.open_pane();
    com::let(Variant(workbench.pane()->object()), "Greeting", "Good morning");
    ASSERT_TRUE(workbench.exit());
  }
  settings::Key stored;
  ASSERT_EQ(settings::Status::ok, settings::open_key(settings::Scope::user, host::pane_properties_key, stored));
  // Count is still 0, its default, and is therefore not written.
  EXPECT_EQ((std::vector<std::string>{"Greeting"}), stored.names());
  host::Workbench again(options_);
  again.open_pane();
  std::vector<std::string> calls = calls_of(name_of(again.pane()->object()));
  ASSERT_GE(calls.size(), 2u);
  // Entry 0 is SetSite; with stored properties, ReadProperties takes the place InitProperties has
  // at a first start.
  EXPECT_EQ("ReadProperties Greeting=Good morning Count=0", calls[1]);
}

TEST_F(WorkbenchTest, AFailingShowLeavesThePaneAndSaysWhyInTheStatusBar) {
  host::Workbench workbench({"HALDREXNS://Fail", "", ""});
  workbench.open_pane();
  // The error from Show does not undo the siting: the pane stays, and the status bar gets the
  // number followed by the text.
  EXPECT_TRUE(workbench.pane());
  EXPECT_EQ("432 No namespace object is named Fail", workbench.status_text());
}

TEST_F(WorkbenchTest, AnUnregisteredPaneClassLeavesThePaneEmpty) {
  settings::Changes changes;
  changes.set_value(host::workbench_key, host::pane_value, "QorvTreeLib.QorvTree");
  // Removes the class key in case the environment has this class registered, so that the lookup is
  // certain to fail.
  changes.remove_key(com::classes_key("QorvTreeLib.QorvTree"));
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  host::Workbench workbench(options_);
  workbench.open_pane();
  EXPECT_FALSE(workbench.pane());
  EXPECT_EQ("QorvTreeLib.QorvTree is not registered: the namespace pane is empty", workbench.status_text());
}

TEST_F(WorkbenchTest, ThePanesEventsOpenATreeOrAControlInANewFrame) {
  host::Workbench workbench(options_);
  workbench.open_pane();
  Variant pane(workbench.pane()->object());
  com::call(pane, "RaiseCreateNewTree", "HALDREXNS://Workspaces/Sample");
  ASSERT_EQ(1u, workbench.frames().size());
  EXPECT_EQ("HALDREXNS://Workspaces/Sample", workbench.frames()[0]->caption());
  std::vector<std::string> tree = calls_of(name_of(workbench.frames()[0]->object()));
  // The log ends with ADSPATH, QORV, QVAPP and Show, so the fourth line from the end is ADSPATH.
  EXPECT_EQ("SetProperty ADSPATH=HALDREXNS://Workspaces/Sample", tree[tree.size() - 4]);
  EXPECT_EQ("Show", tree.back());

  com::call(pane, "RaiseCreateControl", "HostTest.PlugIn", "Grid");
  ASSERT_EQ(2u, workbench.frames().size());
  const host::PlugInFrame &made = *workbench.frames()[1];
  Variant control = com::get(pane, "CreatedControl"), container = com::get(pane, "CreatedContainer");
  // The control handed out wraps the plug-in, and its Object property leads back to the very
  // object the frame holds.
  EXPECT_EQ(made.object().get(), com::get(control, "Object").object().get());
  EXPECT_EQ(made.form()->get_ScaleWidth(), com::CLng(com::get(container, "ScaleWidth")));
  // Moving the wrapper changes the size it reports, as a caller placing the control in the
  // container would expect.
  com::call(control, "Move", 0.0f, 0.0f, 3000.0f, 2000.0f);
  EXPECT_EQ(3000, com::CLng(com::get(control, "Width")));
  EXPECT_EQ("Grid", com::CStr(com::get(container, "Caption")));
  workbench.close_frame(*workbench.frames()[1]);
  // The plug-in that raised the event still holds the container after the frame has closed, and
  // reading it gives an object.
  EXPECT_TRUE(com::get(pane, "CreatedContainer").is_object());
  try {
    // The wrapper can still be called, but it no longer has a control behind it, so Object raises
    // an error and does not return null.
    com::get(control, "Object");
    ADD_FAILURE() << "the extender outlived its control";
  } catch (const com::Error &error) {
    EXPECT_EQ(com::err::object_not_set, error.number());
  }
}

}  // namespace
