// The namespace's changes as users make them (qvnamespace processes, a rename from the tree) and
// the view domain changed in one tree, reaching through the relay's hub both this process's tree
// and a second tree in a process of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "branch_test.h"
#include "com/apartment.h"
#include "com/array.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "relay_sink.h"
#include "run_program.h"

namespace {

using namespace treetest;
using namespace qorvtree;

// Runs a tree in this process beside a second one in a peer process and checks that a change to
// the namespace reaches both. A change starts in a qvnamespace process, in a rename from the local
// tree or in a changed view domain, and comes back as a notice through the relay. Notices arrive
// as calls to this thread, so a test has to serve calls until both trees show the result before it
// compares them. The peer is read as text, one line for each node, and local_line writes a local
// node in the same form.
const std::string inst_main = ns_inst + "::MAIN";

class RelayedBranch : public HostedTreeTest {
 protected:
  // Both trees are brought to the same state, parents expanded before their children, and then
  // both lists of calls are emptied so that neither holds calls from the setup.
  void SetUp() override {
    HostedTreeTest::SetUp();
    load_expanded({ns_root, ns_workspaces, ns_plant, ns_inst});
    com::call(peer_, "Show", com::Variant(ns_root));
    for (const std::string &key : {ns_root, ns_workspaces, ns_plant, ns_inst}) com::call(peer_, "Expand", com::Variant(key));
    tree_->take_calls();
    com::call(peer_, "TakeCalls");
  }

  std::string peer_nodes() { return com::CStr(com::get(peer_, "Nodes")); }
  // The peer's line of key: key "|" text "|" items 1 to 8; "" without such a node.
  std::string peer_node(const std::string &key) {
    // The added line break lets the first line match like the others. Searching for the break, the
    // key and "|" together keeps Plant from matching the line of Plant2.
    const std::string listing = "\n" + peer_nodes();
    const size_t at = listing.find("\n" + key + "|");
    // The line starts after the break found and ends before the next one. In "\nA|a|\nB|b|\n" key
    // B is found at 5 and the next break is at 10, so 10 - 5 - 1 = 4 characters, "B|b|", are
    // taken.
    return at == std::string::npos ? "" : listing.substr(at + 1, listing.find('\n', at + 1) - at - 1);
  }
  std::string local_line(const std::string &key) {
    forms::Node *shown = node(key);
    if (shown == nullptr) return "";
    std::string line = key + "|" + shown->get_Text() + "|";
    // Items are joined by commas with none before the first, so an empty item still leaves its
    // comma and the positions stay countable.
    for (int32_t i = 1; i <= 8; ++i) line += (i > 1 ? "," : "") + tree_->TagItem(*shown, i);
    return line;
  }
  std::string peer_calls() { return com::CStr(com::call(peer_, "TakeCalls")); }

  // The program has ended when this returns, but its notices may still be on their way; tests go
  // on with served_until and don't read the trees at once.
  void qvnamespace(const std::vector<std::string> &args) {
    hosttest::Run run = hosttest::run_program(QVNAMESPACE_PROGRAM, args);
    ASSERT_EQ(0, run.exit_code) << run.err;
  }
  // Serves this thread's calls until condition holds, or 10 s.
  bool served_until(const std::function<bool()> &condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Notices from the relay are delivered only while this thread serves its calls. Sleeping
      // alone would let the time run out with nothing received.
      com::dispatch_ready();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Always uses the whole span, unlike served_until. It is for checking that nothing more arrives,
  // for which there is no condition to wait on.
  void serve_for(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      com::dispatch_ready();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Both trees show key, or neither does.
  bool both_show(const std::string &key, bool shown = true) {
    // The "!" applies to empty() before the comparison, so each half asks whether that tree has
    // the node. With shown false, both trees must lack it.
    return (node(key) != nullptr) == shown && !peer_node(key).empty() == shown;
  }

  com::Variant peer_ = com::CreateObject("TreeTestPeer.Peer");
};

TEST_F(RelayedBranch, AWorkspaceAddedToTheEmptyContainerShowsWithItsContainerInBothTrees) {
  qvnamespace({"add", ns_spare, "North", "Workspace"});
  ASSERT_TRUE(served_until([&] { return both_show(ns_spare + "/North"); })) << peer_nodes();
  EXPECT_EQ(ns_root, node(ns_spare)->Parent()->get_Key());
  EXPECT_EQ(ns_spare, node(ns_spare + "/North")->Parent()->get_Key());
  // The peer was not asked to load the container; it has to add it on the notice, as the local
  // tree does.
  EXPECT_NE("", peer_node(ns_spare));
}

TEST_F(RelayedBranch, DeletionsTakeTheirNodesAndTheLastWorkspaceItsContainer) {
  qvnamespace({"delete", ns_plant + "/App2"});
  ASSERT_TRUE(served_until([&] { return both_show(ns_plant + "::APP2", false); })) << peer_nodes();

  qvnamespace({"delete", ns_plant2});
  ASSERT_TRUE(served_until([&] { return both_show(ns_plant2, false); })) << peer_nodes();
  EXPECT_TRUE(both_show(ns_plant));
  EXPECT_TRUE(both_show(ns_workspaces));

  qvnamespace({"delete", ns_plant});
  ASSERT_TRUE(served_until([&] { return both_show(ns_workspaces, false); })) << peer_nodes();
  // The eight items are True, Namespace, empty, the root's path, empty, empty, the display name
  // and empty, which is why the line ends in a comma. No placeholder line follows, as the root was
  // expanded.
  EXPECT_EQ(std::string(ns_root) + "|HALDREXNS:|True,Namespace,,HALDREXNS://,,,HALDREXNS:,\n", peer_nodes())
      << "the root alone, loaded as expanded";
}

TEST_F(RelayedBranch, ARenameFromTheTreeChangesTheNodesOnTheNamespacesNoticeAndTheDirectoryFollows) {
  // RenameADsNode takes only the new name and works on the current node, so that has to be set
  // first.
  tree_->state().mCurrentNode = forms::node_object(node(plant_app1));
  tree_->RenameADsNode("Main");
  EXPECT_EQ("Main", host::bind_object(ns_inst + "/Main")->get_Name());
  // The namespace has the new name as soon as the call returns. The nodes follow when the notice
  // is served, so the test waits for the new key and for the old one to go.
  ASSERT_TRUE(served_until([&] { return both_show(inst_main) && both_show(plant_app1, false); })) << peer_nodes();
  const std::string renamed = inst_main + "|Main|False,Qvapp,10.0.0.5," + ns_inst + "/Main,/apps/a1,,Main,1";
  EXPECT_EQ(renamed, local_line(inst_main));
  EXPECT_EQ(renamed, peer_node(inst_main));
  EXPECT_NE("", peer_node(inst_main + "/PlaceHolder"));
  EXPECT_FALSE(node(inst_main)->get_Expanded());

  qvnamespace({"set", ns_inst + "/Main", "QvappDir", "/apps/moved"});
  ASSERT_TRUE(served_until([&] {
    // The commas around the directory make the search match a whole item and not part of a longer
    // path.
    return item(inst_main, tag_path) == "/apps/moved" && peer_node(plant_refapp).find(",/apps/moved,") != std::string::npos;
  })) << peer_nodes();
  EXPECT_EQ("/apps/moved", item(plant_refapp, tag_path)) << "both copies, the renamed one included";
  EXPECT_NE(std::string::npos, peer_node(inst_main).find(",/apps/moved,"));
  // The peer reloads both copies once each, RefApp first, as the local tree does for the same
  // notice.
  EXPECT_EQ("RELOAD " + plant_refapp + "\nRELOAD " + inst_main + "\n", peer_calls());
}

TEST_F(RelayedBranch, AnInstallationsDirectoryReachesItsNodeInBothTreesWhichReloadIt) {
  qvnamespace({"set", ns_inst, "QorvDir", "/qorv/new"});
  ASSERT_TRUE(served_until([&] {
    return item(ns_inst, tag_path) == "/qorv/new" && peer_node(ns_inst).find(",/qorv/new,") != std::string::npos;
  })) << peer_nodes();
  EXPECT_EQ(std::vector<std::string>{"RELOAD " + ns_inst}, tree_->take_calls());
  EXPECT_EQ("RELOAD " + ns_inst + "\n", peer_calls());
}

TEST_F(RelayedBranch, AViewDomainChangedInOneTreeReloadsEveryCopyInEveryTreeOnce) {
  // The sink listens from before the change, so the one notice expected from it can't be missed.
  hosttest::RelaySink sink;
  tree_->ChangeViewDomain(forms::node_object(node(plant_app1)), qv::QTUserOnly);
  // The notice holds the path, the class and property in capitals, the new value 2 and the old
  // value 1.
  const std::string heard = ns_app1 + ",QVAPP,TREEDOMAINVIEW,2,1\n";
  ASSERT_EQ(heard, sink.log_when(heard));
  ASSERT_TRUE(served_until([&] {
    return item(plant_app1, tag_view_domain) == "2" && item(plant_refapp, tag_view_domain) == "2" &&
           peer_node(plant_app1).ends_with(",2") && peer_node(plant_refapp).ends_with(",2");
  })) << peer_nodes();
  // All copies are already right here. The extra 300 ms give a second notice or reload time to
  // arrive, which would otherwise come after the comparison and go unseen.
  serve_for(std::chrono::milliseconds(300));
  const std::vector<std::string> reloads{"RELOAD " + plant_refapp, "RELOAD " + plant_app1};
  EXPECT_EQ(reloads, tree_->take_calls());
  EXPECT_EQ(reloads[0] + "\n" + reloads[1] + "\n", peer_calls());
  EXPECT_EQ("2", com::CStr(host::bind_object(ns_app1)->Get("TreeDomainView")));
  EXPECT_EQ(qv::QTUserOnly, tree_->get_ViewDomain());

  // The request comes from the other tree and for the other copy, RefApp, whose view became 2 with
  // App1's. An equal value must stop there, before any notice is sent.
  com::call(peer_, "ChangeViewDomain", com::Variant(plant_refapp), com::Variant(qv::QTUserOnly));
  serve_for(std::chrono::milliseconds(300));
  EXPECT_EQ(heard, sink.log()) << "the same value again fires nothing";
  EXPECT_EQ(std::vector<std::string>{}, tree_->take_calls());
}

}  // namespace
