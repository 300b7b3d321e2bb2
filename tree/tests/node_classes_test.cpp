// The node classes as the tree loads them from the build's settings, and the context-menu
// control it sets up.
#include <string>

#include "com/create.h"
#include "error_expect.h"
#include "interfaces/menu_control.h"
#include "tree_fixture.h"

namespace {

using treetest::TreeTest;

// Every keyword of the node model, and the namespace classes the build gives icons.
constexpr const char *keywords[] = {
    "NC_ADsNode", "NC_LOADING", "NC_APPLICATION", "NC_TASKGROUP", "NC_TASK", "NC_DOMAIN", "NC_TABLE", "NC_RECORD",
    "NC_CONTINUATION", "NC_FILETABLE", "NC_FILE", "NC_PRGFILE", "NC_MLPROC", "NC_GRAPHICS_FOLDER",
    "NC_GRAPHICS_FILE", "NC_VANTRIX_FOLDER", "NC_VANTRIX_FILE", "NC_SOLMERE_FOLDER", "NC_SOLMERE_FILE",
    "NC_AO_ROOT", "NC_AO_FOLDER", "NC_CFGOBJ_FOLDER", "NC_FILEOBJ_FOLDER", "NC_TVAR_FOLDER", "NC_APPOBJECT",
    "NC_CFGOBJECT", "NC_FILEOBJECT", "NC_GROUPOBJECT", "NC_MACROOBJECT", "NC_MACROOBJ_FOLDER", "NC_TEMPLATE_VAR",
    "NC_APPCONSTANT", "NC_APPCONSTANTS_FOLDER", "NC_AOINSTANCE_FOLDER", "NC_APPOBJ_INSTANCE", "NC_CFGOBJ_INSTANCE",
    "NC_FILEOBJ_INSTANCE", "NC_GROUPOBJ_INSTANCE", "NC_MACROOBJ_INSTANCE", "NC_TVAR_INSTANCE", "NC_INSTANCE_MARKER",
    "NC_TAG", "NC_QORV", "NC_WORKSPACES", "NC_WORKSPACE"};

// These classes must also have a caption, as the test below checks. Each name here is in keywords
// too, so its icons are covered by the other loop.
constexpr const char *folders[] = {"NC_GRAPHICS_FOLDER", "NC_VANTRIX_FOLDER",     "NC_SOLMERE_FOLDER",
                                   "NC_AO_ROOT",         "NC_APPCONSTANTS_FOLDER", "NC_AOINSTANCE_FOLDER",
                                   "NC_AO_FOLDER",       "NC_CFGOBJ_FOLDER",       "NC_FILEOBJ_FOLDER",
                                   "NC_TVAR_FOLDER"};

TEST_F(TreeTest, EveryNodeClassLoadsWithImagesTheTreesImageListHolds) {
  // The tree is attached to its site before its node classes are read; the assertion after it
  // stops the test if they were not loaded.
  site_.attach(*tree_);
  com::Ptr<qv::INodeClasses> classes = tree_->state().mNodeClasses;
  ASSERT_TRUE(classes);
  forms::ListImages &images = tree_->tree_surface()->TreeIcons.get_ListImages();
  for (const char *keyword : keywords) {
    com::Ptr<qv::INodeClass> node_class = classes->Item(keyword);
    EXPECT_EQ(keyword, node_class->get_Keyword());
    // Both icon names are looked up in the tree's own image list, so a class that names an image
    // the list lacks fails here with its keyword.
    for (const std::string &image : {node_class->ClosedIcon(""), node_class->OpenedIcon("")}) {
      EXPECT_NE(nullptr, images.find(image)) << keyword << ": " << image;
    }
  }
  for (const char *folder : folders) EXPECT_NE("", classes->Item(folder)->get_Caption()) << folder;
  const std::string disabled =
      classes->Item("NC_INSTANCE_MARKER")->get_Properties()->get_Item(com::Variant("Disabled Icon"))->get_Value();
  EXPECT_EQ("instance_disabled", disabled);
  EXPECT_NE(nullptr, images.find(disabled));
}

TEST_F(TreeTest, ANamespaceClassFindsItsNodeClassInAnyCaseAndADirectoryTakesTheClassesIcons) {
  site_.attach(*tree_);
  com::Ptr<qv::INodeClasses> classes = tree_->state().mNodeClasses;
  // A namespace class name put after "NC_" gives the keyword. "NC_Qorv" finds the class and the
  // answer is "NC_QORV", the keyword as it was set and not as it was asked for.
  EXPECT_EQ("NC_QORV", classes->Item(std::string("NC_") + "Qorv")->get_Keyword());
  EXPECT_EQ("application", classes->Item("NC_APPLICATION")->ClosedIcon("/apps/plant"));
  // An unknown keyword raises error 5 and does not return an empty pointer, so callers have to
  // handle the error. An unknown property name, below, does the same.
  EXPECT_COM_ERROR(5, classes->Item("NC_Reference_Object"));
  EXPECT_COM_ERROR(5, classes->Item("NC_TABLE")->get_Properties()->get_Item(com::Variant("Table Display Fields X")));
}

TEST_F(TreeTest, TheMenuControlTakesOnlyTheMachinesRootAndKeepsMenusAtFirst) {
  com::Ptr<qv::IQorvMenuControl> menus = com::create<qv::IQorvMenuControl>(qv::menu_control_progid);
  EXPECT_TRUE(menus->get_MenuCache());
  // 2 is accepted and read back, while its neighbours 1 and 3 are both refused with error 5, so
  // the setter checks for the exact value and not for a limit on one side.
  menus->put_RootSelector(2);
  EXPECT_EQ(2, menus->get_RootSelector());
  EXPECT_COM_ERROR(5, menus->put_RootSelector(1));
  EXPECT_COM_ERROR(5, menus->put_RootSelector(3));
}

}  // namespace
