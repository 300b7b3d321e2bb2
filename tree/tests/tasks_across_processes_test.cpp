// The tasks of applications loaded by trees in two processes, each tree with its own server
// process and one table-change hub between them; an installation changed in the namespace by
// another process, and a server process that went away.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "application_copy.h"
#include "com/apartment.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "content/node_classes.h"
#include "host/namespace.h"
#include "run_program.h"
#include "test_processes.h"

namespace {

using namespace qorvtree;

// Runs one tree in this process and a second one behind a late-bound peer object, and checks which
// installation each takes its tasks from. SetUp makes a second installation with one extra task,
// so a listing shows by its tasks which table map was read. The tests load an application, then
// compare the direct task children here or the text listing of the peer, and count server
// processes to see what is shared.
class TasksAcrossProcesses : public treetest::ApplicationCopy {
 protected:
  void SetUp() override {
    ApplicationCopy::SetUp();
    bool groups_off = false;
    // tasks() looks only at the direct children of a node, so a task placed below a group node
    // would be left out of its result.
    tree_->put_UseTaskGroups(groups_off);
    // A second installation whose table map has one task more.
    std::filesystem::copy(install_, other_install_, std::filesystem::copy_options::recursive);
    // Append mode keeps the copied map and puts the new block last, which is why "Extra task" is
    // expected after the sample tasks. Only the copy changes; install_ keeps the shorter list.
    std::ofstream(other_install_ + "/ac/ac2ct.map", std::ios::app)
        << "\nAC \"extra.ac\"\nBEGIN\n\tTASK \"EXTRA\"\n\tTITLE \"Extra task\"\n\tCT \"EXTRA\"\nEND\n";
    std::filesystem::copy(app_, other_app_, std::filesystem::copy_options::recursive);
  }
  std::vector<pid_t> running(const char *program) const {
    return cdbserver::testing::processes_of(program, environment_.runtime_dir());
  }
  // The texts of the task nodes below key.
  std::vector<std::string> tasks(const std::string &key) {
    std::vector<std::string> texts;
    // key must name a node already in the tree. The walk follows siblings in order, so comparisons
    // with sample_tasks check order as well as content.
    for (forms::Node *child = nodes().find(key)->Child(); child != nullptr; child = child->Next()) {
      if (tree_->TagItem(*child, tag_class) == NC_TASK) texts.push_back(child->get_Text());
    }
    return texts;
  }
  forms::Node &load_tasks(const std::string &directory) {
    load(directory);
    forms::Node *application = nodes().find(com::UCase(directory));
    tree_->LoadTasks(application);
    return *application;
  }
  std::string peer_listing() { return com::CStr(com::call(peer_, "Listing")); }

  const std::string other_install_ = copy_.path() + "/other_install", other_app_ = copy_.path() + "/other_app";
  const std::vector<std::string> sample_tasks{"Alarms",         "Data Logging",
                                              "Scaling and Deadband", "Math and Logic",
                                              "Math and Logic Variables", "Math and Logic Triggers"};
  // Created before SetUp runs and, as a derived member, let go before the base fixture's members.
  com::Variant peer_ = com::CreateObject("TreeTestPeer.Peer");
};

TEST_F(TasksAcrossProcesses, EachTreeListsItsOwnInstallationsTasksThroughAServerOfItsOwn) {
  load_tasks(app_);
  com::call(peer_, "LoadTree", com::Variant(other_app_), com::Variant(other_install_));
  EXPECT_EQ(sample_tasks, tasks(com::UCase(app_)));
  const std::string listing = peer_listing();
  // The substring runs through the first newline; with no newline, npos + 1 wraps to 0 and the
  // empty string fails the comparison.
  EXPECT_EQ(other_app_ + " [NC_APPLICATION]\n", listing.substr(0, listing.find('\n') + 1));
  EXPECT_NE(std::string::npos, listing.find("\n  Extra task [NC_TASK]\n")) << listing;
  EXPECT_NE(std::string::npos, listing.find("\n  Alarms [NC_TASK]\n")) << listing;
  EXPECT_EQ(2u, running("QorvCDBServer").size());
  EXPECT_EQ(1u, running("QorvEventServer").size());

  // A second application of this tree goes through the same server.
  const com::Ptr<com::IDispatch> server = tree_->state().mServer;
  load_tasks(other_app_);
  EXPECT_EQ(sample_tasks, tasks(com::UCase(other_app_)));
  EXPECT_EQ(server.get(), tree_->state().mServer.get());
  EXPECT_EQ(2u, running("QorvCDBServer").size());
  EXPECT_EQ("", environment_.log());
}

TEST_F(TasksAcrossProcesses, TheNamespacesInstallationIsReadAnewForEachListing) {
  const std::string installation = "HALDREXNS://Inst";
  ASSERT_NE(host::ChangeResult::refused,
            host::add_object("HALDREXNS://", "Inst", "Qorv", {{"QorvDir", install_}}).result);
  ASSERT_NE(host::ChangeResult::refused, host::add_object(installation, "App", "Qvapp", {{"QvappDir", app_}}).result);
  const std::string key = installation + "::APP";
  forms::Node *application =
      tree_->AddNodeToTree(com::Variant(""), com::Variant(forms::tvw_child), com::Variant(key), com::Variant("App"),
                           tree_->BuildNodeTag(tree_->state().mNodeClasses->Item(NC_APPLICATION), false,
                                               installation + "/App", "Qvapp", "", app_, "", "App", com::Variant(1)),
                           com::Variant::missing(), com::Variant::missing(), true);
  tree_->LoadTasks(application);
  EXPECT_EQ(sample_tasks, tasks(key));

  // The change is made by another program, so nothing in this process is told of it directly.
  hosttest::Run run = hosttest::run_program(QVNAMESPACE_PROGRAM, {"set", installation, "QorvDir", other_install_});
  ASSERT_EQ(0, run.exit_code) << run.err;
  // The old children go first, so the next list comes from the second load alone.
  tree_->ClearChildNodes(application, false);
  tree_->LoadTasks(application);
  std::vector<std::string> with_extra = sample_tasks;
  with_extra.push_back("Extra task");
  EXPECT_EQ(with_extra, tasks(key));
  EXPECT_EQ(other_install_, tree_->get_Qorv());
  EXPECT_EQ(other_install_, tree_->get_QorvObj()->get_Qorv());
  EXPECT_EQ("", environment_.log());
}

TEST_F(TasksAcrossProcesses, AServerProcessThatWentAwayIsToldAndTheOtherTreeStillLoads) {
  forms::Node &application = load_tasks(app_);
  // Taken before the peer loads, while the only server is this tree's; afterwards there are two
  // and the pid could not be told apart.
  const std::vector<pid_t> ours = running("QorvCDBServer");
  ASSERT_EQ(1u, ours.size());
  com::call(peer_, "LoadTree", com::Variant(other_app_), com::Variant(other_install_));
  ASSERT_EQ(0, ::kill(ours[0], SIGKILL));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // kill returns before the process is gone, so this polls every 20 ms until the count falls from
  // 2 to 1, or for 10 s.
  while (running("QorvCDBServer").size() != 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // Without this, tasks from the first load would remain and the empty list expected below would
  // not show that the reload added none.
  tree_->ClearChildNodes(&application, false);
  tree_->LoadTasks(&application);
  const std::string log = environment_.log();
  EXPECT_NE(std::string::npos, log.find("Unknown Error:The remote server machine does not exist or is unavailable"))
      << log;
  EXPECT_EQ(std::vector<std::string>{}, tasks(com::UCase(app_)));

  com::call(peer_, "LoadTree", com::Variant(app_), com::Variant(install_));
  EXPECT_NE(std::string::npos, peer_listing().find("\n  Alarms [NC_TASK]\n")) << peer_listing();
}

}  // namespace
