// The task groups as the task-group node class and its caption values give them.
#include <gtest/gtest.h>

#include "com/registration.h"
#include "content/node_classes.h"
#include "settings/settings.h"
#include "tree_fixture.h"

namespace {

using namespace qorvtree;
using treetest::TreeTest;

// Checks how task groups are read from the machine settings: values below the class key's
// Properties name a group and list its tasks, and the TG_CAPTION values on the class key itself
// give the captions. The set-up writes them before the tree is attached; LoadTaskGroups then fills
// the tree's caption list and its map from task to caption, which the test reads.
class TaskGroups : public TreeTest {
 protected:
  void SetUp() override {
    const std::string group_class = std::string(node_classes_key) + "\\" + NC_TASKGROUP;
    settings::Changes changes;
    changes.remove_key(com::classes_key("Sablecast.AOEventServer"));
    changes.set_value(group_class + "\\Properties", "Task Group 1", "ALARM");
    changes.set_value(group_class + "\\Properties", "Other", "MATHLOGIC");
    // ALARM is already in group 1 and stays there; logging in lower case is found as LOGGING.
    changes.set_value(group_class + "\\Properties", "Task Group 2", "logging,ALARM");
    changes.set_value(group_class + "\\Properties", "Task Group 3", "SCALING");
    // Two blanks before the number and an empty task list still make this group 4, with its
    // caption.
    changes.set_value(group_class + "\\Properties", "Task Group  4", "");
    changes.set_value(group_class + "\\Properties", "task group 5", "GRAPH");
    changes.set_value(group_class, "TG_CAPTION 1", "Alarming");
    changes.set_value(group_class, "TG_CAPTION 2", "Logging");
    changes.set_dword(group_class, "TG_CAPTION 3", 3);
    changes.set_value(group_class, "TG_CAPTION 4", "alarming");
    ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
    site_.attach(*tree_);
  }
  // The marker keeps a task without a group apart from one like SCALING, whose group has an empty
  // caption.
  std::string group_of(const std::string &task) {
    try {
      return com::CStr(tree_->state().mTaskGroupMap->get_Item(com::Variant(task)));
    } catch (const com::Error &) {
      return "<none>";
    }
  }
};

TEST_F(TaskGroups, EachGroupPropertyGivesItsCaptionInOrderAndATaskKeepsItsFirstGroup) {
  EXPECT_FALSE(tree_->state().mTaskGroupsLoaded);
  tree_->LoadTaskGroups();
  EXPECT_TRUE(tree_->state().mTaskGroupsLoaded);
  // Element 0 is an empty entry ahead of the groups, so group 1 stands at index 1.
  EXPECT_EQ((std::vector<std::string>{"", "Alarming", "Logging", "", "alarming"}), tree_->state().mTaskGroupCaptions)
      << "a caption of another type is empty; \"task group 5\" is no group";
  EXPECT_EQ("Alarming", group_of("ALARM"));
  EXPECT_EQ("Logging", group_of("LOGGING"));
  EXPECT_EQ("", group_of("SCALING"));
  EXPECT_EQ("<none>", group_of("MATHLOGIC"));
  EXPECT_EQ("<none>", group_of("GRAPH"));
  EXPECT_EQ("", tree_->ReadTaskGroupCaption("9"));

  tree_->LoadTaskGroups();
  EXPECT_EQ(5u, tree_->state().mTaskGroupCaptions.size()) << "read anew, not appended";
}

}  // namespace
