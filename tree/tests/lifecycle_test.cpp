// The tree control in its container, offscreen: its size, defaults and persisted properties, the
// lets, the host's menu-cache setting, the collaborators at design time and at run time, and a
// call that reaches it after the container let it go.
#include <string>
#include <vector>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/registration.h"
#include "error_expect.h"
#include "interfaces/string_processing.h"
#include "settings/settings.h"
#include "tree_fixture.h"

namespace {

using treetest::TreeTest;

// Follows the control from its attachment to a site, which plays the container, through its
// property lets and set-up to its release. The site decides between design time and run time, may
// hand over a bag of stored properties, and lists the properties the control reports as changed.
// Two helpers make the state comparable: one saves the properties into an empty bag, the other
// names the outside objects that exist. Settings that influence the set-up have to be written
// before attach, because the objects are made there.
host::PropertyBag::Entries written(qorvtree::QorvTree &tree) {
  host::PropertyBag bag;
  tree.WriteProperties(bag);
  return bag.entries();
}

// Which outside objects the set-up made, as one text.
std::string collaborators(treetest::TestTree &tree) {
  qorvtree::TreeMembers &state = tree.state();
  std::string made;
  auto note = [&](bool present, const char *name) {
    // A space goes before every name but the first, so an empty text means that nothing was made.
    if (present) made += std::string(made.empty() ? "" : " ") + name;
  };
  note(static_cast<bool>(state.mFileRoutines), "FileRoutines");
  note(static_cast<bool>(state.mRecordPath), "RecordPath");
  note(static_cast<bool>(state.mStringProcessing), "StringProcessing");
  note(static_cast<bool>(state.mNodeClasses), "NodeClasses");
  note(static_cast<bool>(state.mClipboard), "Clipboard");
  note(static_cast<bool>(state.mCommands), "Commands");
  note(static_cast<bool>(state.mNSEventHub), "Relay");
  // The icons have no member to look at; a filled image list shows that their source was made.
  note(tree.tree_surface()->TreeIcons.get_ListImages().Count() > 0, "Icons");
  return made;
}

TEST_F(TreeTest, ANewControlAsksForItsDefaultSizeAndTakesTheEnvironmentsDirectories) {
  site_.attach(*tree_);
  qorvtree::TreeMembers &state = tree_->state();
  EXPECT_EQ(3600, state.mDesiredHeight);
  EXPECT_EQ(4800, state.mDesiredWidth);
  EXPECT_EQ(treetest::environment_qvapp, tree_->get_Qvapp());
  EXPECT_EQ(treetest::environment_qorv, tree_->get_Qorv());
  EXPECT_EQ(100, tree_->get_NumberRecords());
  EXPECT_TRUE(tree_->get_UseTaskGroups());
  EXPECT_TRUE(tree_->get_ShowAOInstances());
  EXPECT_FALSE(tree_->get_DisablePopupMenus());
  EXPECT_EQ("", tree_->get_ScriptsFile());
  EXPECT_EQ(qv::qtSharedOnly, tree_->get_ViewDomain());
  EXPECT_EQ("Other Tasks", state.mDefaultTaskGroupCaption);
  EXPECT_TRUE(state.mMenuOpenFlag);
  // Both directories hold values by now, but values taken from the environment count as defaults
  // and are not stored.
  EXPECT_TRUE(written(*tree_).empty());
}

TEST_F(TreeTest, OnlyValuesThatDifferFromTheirDefaultsAreStoredAndReadBackAsStored) {
  site_.attach(*tree_);
  std::string qvapp = "/apps/plant", scripts = "scripts.txt";
  bool off = false, disabled = true;
  tree_->put_Qvapp(qvapp);
  tree_->put_NumberRecords(250);
  tree_->put_ScriptsFile(scripts);
  tree_->put_UseTaskGroups(off);
  tree_->put_ShowAOInstances(off);
  tree_->put_DisablePopupMenus(disabled);
  // The entries follow the control's own writing order, not the order of the lets:
  // DisablePopupMenus was set last and comes second. Qorv was not touched and is missing.
  EXPECT_EQ((host::PropertyBag::Entries{{"Qvapp", "/apps/plant"},
                                        {"DisablePopupMenus", "True"},
                                        {"NumberRecords", "250"},
                                        {"ScriptsFile", "scripts.txt"},
                                        {"UseTaskGroups", "False"},
                                        {"ShowAOInstances", "False"}}),
            written(*tree_));

  host::PropertyBag stored;
  // The lower-case "numberrecords" is found all the same and is written back as NumberRecords. The
  // directory keeps its final backslash, because reading the bag does not trim as the let does.
  stored.set_entries({{"Qorv", "C:\\qorv\\"}, {"numberrecords", "250"}, {"UseTaskGroups", "False"}});
  com::Ptr<treetest::TestTree> reread = com::make<treetest::TestTree>();
  treetest::TreeSite other;
  other.attach(*reread, &stored);
  EXPECT_EQ("C:\\qorv\\", reread->get_Qorv());
  // Qvapp is absent from the bag, so it falls back to the environment's directory.
  EXPECT_EQ(treetest::environment_qvapp, reread->get_Qvapp());
  EXPECT_EQ(250, reread->get_NumberRecords());
  EXPECT_FALSE(reread->get_UseTaskGroups());
  EXPECT_TRUE(reread->get_ShowAOInstances());
  EXPECT_EQ((host::PropertyBag::Entries{{"Qorv", "C:\\qorv\\"}, {"NumberRecords", "250"}, {"UseTaskGroups", "False"}}),
            written(*reread));
  host::PropertyBag dropped;
  other.release(*reread, dropped);
}

TEST_F(TreeTest, TheQorvLetDropsOneTrailingSeparator) {
  site_.attach(*tree_);
  // Just one separator goes: two trailing backslashes leave one. A text without a separator and an
  // empty text pass unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\a\\", "C:\\a"}, {"C:\\a\\\\", "C:\\a\\"}, {"/x/", "/x"}, {"/x", "/x"}, {"", ""}};
  for (const auto &[given, kept] : cases) {
    std::string value = given;
    tree_->put_Qorv(value);
    EXPECT_EQ(kept, tree_->get_Qorv()) << given;
  }
  // At run time the server hears the directory; the container is not told.
  EXPECT_TRUE(site_.changed.empty());
}

TEST_F(TreeTest, TheLetsTellTheContainerExceptQorvAtRunTimeViewDomainAndQorvObj) {
  site_.attach(*tree_);
  std::string text = "x";
  bool flag = false;
  int32_t domain = 2;
  com::Ptr<qv::IQorvTree> no_server;
  tree_->put_Qvapp(text);
  tree_->put_Qorv(text);
  tree_->put_UseTaskGroups(flag);
  // False is already the default here, and the container is told nevertheless: a let does not
  // compare the new value with the old.
  tree_->put_DisablePopupMenus(flag);
  tree_->put_NumberRecords(5);
  // Zero and negative counts are ignored without an error: NumberRecords appears once in the list
  // and stays 5.
  tree_->put_NumberRecords(0);
  tree_->put_NumberRecords(-5);
  tree_->put_ViewDomain(domain);
  tree_->putref_QorvObj(no_server);
  tree_->put_ScriptsFile(text);
  tree_->put_ShowAOInstances(flag);
  EXPECT_EQ((std::vector<std::string>{"Qvapp", "UseTaskGroups", "DisablePopupMenus", "NumberRecords", "ScriptsFile",
                                      "ShowAOInstances"}),
            site_.changed);
  EXPECT_EQ(5, tree_->get_NumberRecords());
}

TEST_F(TreeTest, TheViewDomainLetChangesTheSelectedApplicationsDomainOnlyForAViewDomain) {
  site_.attach(*tree_);
  // 3 and -1 lie outside the domains 0 to 2 and are dropped without an error. The other three
  // reach ChangeViewDomain in the order given, with Nothing as the node because none is selected.
  for (int32_t value : {3, -1, 0, 1, 2}) {
    int32_t given = value;
    tree_->put_ViewDomain(given);
  }
  EXPECT_EQ((std::vector<std::string>{"ChangeViewDomain 0 Nothing", "ChangeViewDomain 1 Nothing",
                                      "ChangeViewDomain 2 Nothing"}),
            tree_->calls);
  // The let leaves the member to ChangeViewDomain.
  EXPECT_EQ(qv::qtSharedOnly, tree_->get_ViewDomain());
}

TEST_F(TreeTest, AtDesignTimeQorvIsAChangedPropertyAndNoOutsideObjectIsMade) {
  // False puts the site into design time.
  treetest::TreeSite designer(false);
  com::Ptr<treetest::TestTree> placed = com::make<treetest::TestTree>();
  designer.attach(*placed);
  // An empty text covers the icons too, so the image list is empty at design time.
  EXPECT_EQ("", collaborators(*placed));
  EXPECT_FALSE(placed->state().mHiddenTasks);
  EXPECT_FALSE(placed->state().mLoadedApplications);
  std::string value = "/qorv/";
  placed->put_Qorv(value);
  EXPECT_EQ("/qorv", placed->get_Qorv());
  // Here the Qorv let reports its change to the container, which it does not do at run time; the
  // trailing slash is dropped in both.
  EXPECT_EQ(std::vector<std::string>{"Qorv"}, designer.changed);
  host::PropertyBag bag;
  designer.release(*placed, bag);
  EXPECT_EQ(1, placed->terminated);
  // After release the control is terminated once and has no surface, so nothing may be drawn or
  // looked up through it.
  EXPECT_EQ(nullptr, placed->surface());
}

TEST_F(TreeTest, AtRunTimeTheSetUpMakesEachRegisteredCollaborator) {
  site_.attach(*tree_);
  // The command object is not registered yet: its member stays empty.
  EXPECT_EQ("FileRoutines RecordPath StringProcessing NodeClasses Clipboard Relay Icons", collaborators(*tree_));
  qorvtree::TreeMembers &state = tree_->state();
  EXPECT_EQ(9, state.mHiddenTasks->get_Count());
  // Items are reached by position, counted from 1, or by key; the key "NDISP" gives the item
  // "ndisp".
  EXPECT_EQ("object", com::CStr(state.mHiddenTasks->get_Item(com::Variant(1))));
  EXPECT_EQ("ndisp", com::CStr(state.mHiddenTasks->get_Item(com::Variant("NDISP"))));
  // These three lists exist but are empty, unlike at design time, when the list of loaded
  // applications is not even made.
  EXPECT_EQ(0, state.mLoadedApplications->get_Count());
  EXPECT_EQ(0, state.mAORoots->get_Count());
  EXPECT_EQ(0, state.mActionObjects->get_Count());
  const com::Ptr<qv::IQorvMenuControl> &menus = tree_->menu_control();
  ASSERT_TRUE(menus);
  // The menu control has to know where node classes and context menus are kept in the settings
  // before it is asked for a menu.
  EXPECT_EQ(qorvtree::node_classes_key, menus->get_NodeClassKey());
  EXPECT_EQ(qorvtree::context_menus_key, menus->get_ContextMenuKey());
  EXPECT_TRUE(menus->get_MenuCache());

  // A second set-up makes the objects anew and keeps the nine hidden tasks.
  com::Ptr<qv::IStringProcessing> first = state.mStringProcessing;
  tree_->InitProperties();
  EXPECT_NE(first.get(), state.mStringProcessing.get());
  // Still nine and not eighteen: the set-up does not append the tasks a second time.
  EXPECT_EQ(9, state.mHiddenTasks->get_Count());
}

TEST_F(TreeTest, ACollaboratorThatCannotBeMadeLeavesItsMemberEmpty) {
  settings::Changes unregister;
  for (const char *progid : {"QorvLibrary.cFileRoutines", "QorvCDBObjects.cRecordPath", "QorvLibrary.CStringProcessing",
                             "QorvContextMenus.QorvNodeClasses", "QorvLibrary.QVClipBoard", "QorvLibrary.cQorvIcons",
                             "Sablecast.AOEventServer", "QorvContextMenus.QorvMenuControl"}) {
    unregister.remove_key(com::classes_key(progid));
  }
  // The classes go before attach, since the set-up makes the objects there and a later removal
  // would come too late.
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, unregister));
  site_.attach(*tree_);
  EXPECT_EQ("", collaborators(*tree_));
  EXPECT_FALSE(tree_->menu_control());
  // The hidden tasks need none of the removed classes, so their list is complete even now.
  EXPECT_EQ(9, tree_->state().mHiddenTasks->get_Count());
  // Letting go has to cope with the empty members as well, and still ends the control exactly
  // once.
  release();
  EXPECT_EQ(1, tree_->terminated);
}

TEST_F(TreeTest, TheTreesImageListHoldsEveryIconInOrderKeyedInLowerCase) {
  site_.attach(*tree_);
  // A second icon source, made by the test itself, supplies the expected pictures, keys and mask
  // colour.
  com::Ptr<qv::IQorvIcons> icons = com::create<qv::IQorvIcons>("QorvLibrary.cQorvIcons");
  forms::ImageList &images = tree_->tree_surface()->TreeIcons;
  // The counts have to agree before the loop, which uses one index, counted from 1, for both
  // lists.
  ASSERT_EQ(icons->get_Count(), images.get_ListImages().Count());
  for (int32_t i = 1; i <= icons->get_Count(); ++i) {
    const forms::ListImage &image = images.get_ListImages().Item(com::Variant(i));
    EXPECT_EQ(com::LCase(icons->get_Key(i)), image.get_Key());
    EXPECT_EQ(icons->get_Picture(i), image.picture().bytes);
  }
  EXPECT_EQ(icons->get_MaskColor(), images.MaskColor);
  // Compared by address: the view uses this very list, not one with equal content.
  EXPECT_EQ(&images, tree_->tree_surface()->Tree.get_ImageList());
}

TEST_F(TreeTest, TheTreeFillsTheControlInTahomaAndLetsTheViewsMessagesPass) {
  site_.attach(*tree_);
  forms::TreeView &view = tree_->tree_surface()->Tree;
  EXPECT_EQ("Tahoma", view.get_Font().Name);
  EXPECT_FLOAT_EQ(8.25f, view.get_Font().Size);
  // With manual label editing a click on a selected node does not start an edit; the program has
  // to ask for it.
  EXPECT_EQ(forms::tvw_manual, view.LabelEdit);
  // The view takes over the new size from the corner 0, 0 without a margin.
  tree_->surface()->user_resize(5000, 3000);
  EXPECT_EQ(0, view.get_Left());
  EXPECT_EQ(0, view.get_Top());
  EXPECT_EQ(5000, view.get_Width());
  EXPECT_EQ(3000, view.get_Height());
  EXPECT_TRUE(view.user_message(forms::wm_hscroll));
  EXPECT_TRUE(view.user_message(forms::wm_lbuttondblclk));
}

TEST_F(TreeTest, ACallThatReachesTheControlAfterItsContainerLetItGoFailsWith91) {
  site_.attach(*tree_);
  // The variant holds its own reference, as an outside caller would, so the object outlives its
  // container's release.
  com::Variant kept(tree_->dispatch());
  release();
  EXPECT_COM_ERROR(91, tree_->get_Nodes());
  // The late-bound way must fail like the direct call above, with the same number.
  EXPECT_COM_ERROR(91, com::get(kept, "SelectedItem"));
  // The count is still 1: the failed calls neither revived the control nor ended it again.
  EXPECT_EQ(1, tree_->terminated);
}

TEST_F(TreeTest, AMemberStillToComeRaises445NamingItself) {
  site_.attach(*tree_);
  try {
    // Called by name through the dispatch interface, as a script would; the error has to name the
    // member, so its text is checked along with the number.
    com::call(com::Variant(tree_->dispatch()), "ReturnFileName", com::Variant("KEY"));
    FAIL() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(445, error.number());
    EXPECT_NE(std::string::npos, error.description().find("ReturnFileName"));
  }
}

// What the workbench asks of every plug-in before it closes or synchronises its frames.
TEST_F(TreeTest, TheWorkbenchMayAlwaysUnloadTheTreeWhichNeverTakesPartInSynchronisation) {
  site_.attach(*tree_);
  com::Ptr<qv::ICWPlugIn> plug_in = com::query<qv::ICWPlugIn>(tree_->dispatch());
  ASSERT_TRUE(plug_in);
  // Starts at 1 so that the 0 below can only have been written by QueryUnload. QuerySynchronize
  // then starts from that 0 and has to set 1.
  int32_t cancel = 1;
  plug_in->QueryUnload(cancel, 0);
  EXPECT_EQ(0, cancel);
  plug_in->QuerySynchronize(cancel, "Plant", 2);
  EXPECT_EQ(1, cancel);
}

// Writes one value below the workbench key and reports what a newly made control makes of it, so
// several forms of the value can be tried in one test.
class MenuCacheSetting : public TreeTest {
 protected:
  // The menu control's cache after a ReadProperties with the value set by change (none: absent).
  bool cache_after(const std::function<void(settings::Changes &)> &change) {
    settings::Changes changes;
    changes.create_key(qorvtree::workbench_key);
    // Removes what an earlier call in the same test left behind. The change comes after it in the
    // same batch, so without a change the value is really absent.
    changes.delete_value(qorvtree::workbench_key, "DisableMenuCache");
    if (change) change(changes);
    EXPECT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
    // A new control for every call, because the setting is looked at while the control is being
    // set up.
    com::Ptr<treetest::TestTree> tree = com::make<treetest::TestTree>();
    treetest::TreeSite site;
    host::PropertyBag stored;
    // Passing a bag, even an empty one, sends the control through ReadProperties; without a bag it
    // goes through InitProperties, which does not apply the setting.
    site.attach(*tree, &stored);
    bool cache = tree->menu_control()->get_MenuCache();
    site.release(*tree, stored);
    return cache;
  }
  static std::function<void(settings::Changes &)> text(const std::string &value) {
    // The value is captured by copy, so the function stays valid after the argument is gone.
    return [value](settings::Changes &changes) { changes.set_value(qorvtree::workbench_key, "DisableMenuCache", value); };
  }
};

TEST_F(MenuCacheSetting, OnlyTheWholeNumberOneAsTextTurnsTheCacheOffAtReadProperties) {
  EXPECT_FALSE(cache_after(text("1")));
  // The text is read as a number, so blanks around it, a leading zero and a plus sign still give
  // 1.
  EXPECT_FALSE(cache_after(text(" 01 ")));
  EXPECT_FALSE(cache_after(text("+1")));
  // Anything else keeps the cache on: other numbers, an empty text, and "1x", where a number is
  // followed by something more.
  for (const char *other : {"0", "2", "1x", "-1", "", "one"}) EXPECT_TRUE(cache_after(text(other))) << other;
  EXPECT_TRUE(cache_after(nullptr));
  EXPECT_TRUE(cache_after([](settings::Changes &changes) {
    // The number 1 stored as a number does not count, nor does the character 1 stored as binary
    // below: the value's type has to be text.
    changes.set_dword(qorvtree::workbench_key, "DisableMenuCache", 1);
  }));
  EXPECT_TRUE(cache_after([](settings::Changes &changes) {
    changes.set_binary(qorvtree::workbench_key, "DisableMenuCache", {'1'});
  }));
}

TEST_F(MenuCacheSetting, InitPropertiesLeavesTheCacheOn) {
  // Called for its side effect: the value "1" stays in the settings, so the control attached next
  // meets a setting that would turn the cache off at ReadProperties.
  cache_after(text("1"));
  site_.attach(*tree_);
  EXPECT_TRUE(tree_->menu_control()->get_MenuCache());
}

}  // namespace
