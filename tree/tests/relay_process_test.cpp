// The tree with the outside objects in processes of their own: the namespace relay's hub, which
// keeps a reference to every registered control, and the configuration database server.
#include <chrono>
#include <string>
#include <thread>

#include "com/create.h"
#include "error_expect.h"
#include "interfaces/ao_event_hub.h"
#include "interfaces/namespace_events.h"
#include "tree_fixture.h"

namespace {

using treetest::TreeTest;

// Another client of the relay: a tree of another process, or the host's namespace.
void fire_property_change(const std::string &value) {
  com::Ptr<qv::INSEventHub> relay = com::create<qv::INSEventHub>(qv::ao_event_hub_progid);
  int32_t code = qv::NS_PROPERTY_CHANGED;
  com::Variant object;
  std::string path = "HALDREXNS://Plant/App", ads_class = "Qvapp", name = "QvappDir", new_value = value, old;
  relay->FireEvent(code, object, path, ads_class, name, new_value, old);
}

// Serves what reaches this thread for a while, so that a notice that should not come would.
void serve_for(std::chrono::milliseconds span) {
  auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    com::dispatch_ready();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST_F(TreeTest, TheSetUpRegistersWithTheRelayWhichPassesAnotherClientsChange) {
  site_.attach(*tree_);
  EXPECT_NE("", tree_->state().mNSEventID);
  fire_property_change("/apps/new");
  treetest::serve_until_logged(*tree_, 1);
  EXPECT_EQ(std::vector<std::string>{"PropertyChanged HALDREXNS://Plant/App QvappDir=/apps/new"}, tree_->calls);
}

TEST_F(TreeTest, ASecondReadPropertiesLeavesOneRegistrationThatHearsEachChangeOnce) {
  // Held, so that one hub serves the whole test and its identifiers do not start again.
  com::Variant relay = com::CreateObject(qv::ao_event_hub_progid);
  host::PropertyBag stored;
  site_.attach(*tree_, &stored);
  const std::string first = tree_->state().mNSEventID;
  tree_->ReadProperties(stored);
  EXPECT_NE(first, tree_->state().mNSEventID);
  fire_property_change("/apps/once");
  treetest::serve_until_logged(*tree_, 1);
  serve_for(std::chrono::milliseconds(300));
  EXPECT_EQ(std::vector<std::string>{"PropertyChanged HALDREXNS://Plant/App QvappDir=/apps/once"}, tree_->calls);
}

class ReleasedTree : public TreeTest, public ::testing::WithParamInterface<bool> {};

// With popup menus disabled the container check does nothing: Terminate alone ends the
// registration, whose reference the hub would otherwise keep.
TEST_P(ReleasedTree, TheHostsReleaseOrderEndsTheRegistrationAndRunsTerminate) {
  site_.attach(*tree_);
  bool disable = GetParam();
  tree_->put_DisablePopupMenus(disable);
  release();
  EXPECT_EQ(1, tree_->terminated);
  EXPECT_EQ(nullptr, tree_->surface());
  EXPECT_FALSE(tree_->state().mNSEventHub);
  fire_property_change("/apps/late");
  serve_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(tree_->calls.empty());
  EXPECT_COM_ERROR(91, tree_->get_Nodes());
}

INSTANTIATE_TEST_SUITE_P(PopupMenus, ReleasedTree, ::testing::Bool());

TEST_F(TreeTest, AServerGivenAsQorvObjHearsTheInstallationDirectoryAndNoEventsAreRegistered) {
  site_.attach(*tree_);
  com::Ptr<qv::IQorvTree> server = com::create<qv::IQorvTree>("QorvCDBServer.cQorv6");
  tree_->putref_QorvObj(server);
  EXPECT_TRUE(tree_->state().mTableAccess.is_object());
  EXPECT_EQ(server.get(), tree_->get_QorvObj().get());
  std::string installation = std::string(QV_SAMPLES_DIR) + "/install/";
  tree_->put_Qorv(installation);
  EXPECT_EQ(std::string(QV_SAMPLES_DIR) + "/install", server->get_Qorv());
  EXPECT_FALSE(tree_->state().mQorvEvents.is_object());
}

}  // namespace
