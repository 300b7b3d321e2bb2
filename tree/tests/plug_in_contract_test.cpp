// The tree as the workbench's plug-in and product: its one property, Show of either path, the
// frame, and the errors the host receives.
#include <gtest/gtest.h>

#include "branch_test.h"
#include "com/array.h"
#include "com/collection.h"
#include "error_expect.h"
#include "host/workbench.h"

namespace {

using namespace treetest;

// Drives one hosted tree through its two host-facing interfaces, the plug-in one with its named
// property and the product one with its path property, and reads the results from the tree's
// nodes, its state and the environment's log. Setting a path only stores it; Show binds it and
// replaces the nodes, and the named property then reads back the path loaded last. Each interface
// holds its own waiting path, though both belong to the same object and fill the same nodes.
class PlugInTest : public BranchTest {
 protected:
  qv::ICWPlugIn &plug_in() { return *tree_; }
  com::Ptr<qv::ICWProduct> product() { return com::query<qv::ICWProduct>(com::Ptr<qv::ICWPlugIn>(tree_)); }
};

TEST_F(PlugInTest, TheOnePropertyIsTheNamespacePathAndTheRestAnswersAsAPlugInThatNeedsNothing) {
  const com::Variant required = plug_in().GetRequiredPropertiesList();
  ASSERT_TRUE(required.is_array());
  // Both bounds at 0 make an array of exactly one name.
  EXPECT_EQ(0, required.array().lbound());
  EXPECT_EQ(0, required.array().ubound());
  EXPECT_EQ("ADSPATH", com::CStr(required.array().get({0})));

  // The name matches in any case. An unknown name such as QORV is dropped without an error and
  // reads back as Empty.
  plug_in().SetProperty("adspath", com::Variant(ns_plant + "/"));
  plug_in().SetProperty("QORV", com::Variant("/elsewhere"));
  EXPECT_TRUE(plug_in().GetProperty("QORV").is_empty());
  EXPECT_EQ("", com::CStr(plug_in().GetProperty("ADSPATH"))) << "nothing is loaded yet";
  // An array has no string form, hence type mismatch (13). The path set before must survive the
  // failure, since the next Show loads it.
  EXPECT_COM_ERROR(13, plug_in().SetProperty("ADSPATH", com::Variant(com::Array::of_strings({"a"}))));
  EXPECT_EQ(0, plug_in().Show());
  EXPECT_EQ(ns_plant, com::CStr(plug_in().GetProperty("AdsPath"))) << "kept, without its trailing separator";
  EXPECT_NE(nullptr, node(ns_plant));

  // Starts at 7 so that the 0 below proves QueryUnload writes the argument instead of leaving it
  // alone.
  int32_t cancel = 7;
  plug_in().QueryUnload(cancel, host::unload_by_user);
  EXPECT_EQ(0, cancel);
  plug_in().QuerySynchronize(cancel, "key", 0);
  EXPECT_EQ(1, cancel);
  EXPECT_EQ(0, plug_in().SetObject(tree_->dispatch()));
  plug_in().DoSynchronize();
  plug_in().put_CaptionTemplateString("$Table");
  EXPECT_EQ("", plug_in().get_CaptionTemplateString());
  EXPECT_EQ("", plug_in().GetLastError());
  // In twips, 1440 to the inch: 2.5 inches high and about 3.33 wide.
  EXPECT_EQ(3600.0F, plug_in().DesiredHeightTwips());
  EXPECT_EQ(4800.0F, plug_in().DesiredWidthTwips());
  EXPECT_EQ(tree_->surface()->hWnd(), plug_in().get_hWnd());
  EXPECT_EQ("", environment_.log());
}

TEST_F(PlugInTest, EachShowLoadsItsOwnPathAndThePropertyTellsTheOneLoadedLast) {
  plug_in().SetProperty("ADSPATH", com::Variant(ns_plant));
  product()->put_ADsPath(ns_plant2);
  EXPECT_EQ(ns_plant2, product()->get_ADsPath());
  product()->Show();
  EXPECT_NE(nullptr, node(ns_plant2));
  EXPECT_EQ(nullptr, node(ns_plant));
  EXPECT_EQ(ns_plant2, com::CStr(plug_in().GetProperty("ADSPATH")));
  // Still loads ns_plant: neither the product's path nor its Show overwrote the one stored by
  // SetProperty.
  plug_in().Show();
  EXPECT_NE(nullptr, node(ns_plant));
  EXPECT_EQ(ns_plant, com::CStr(plug_in().GetProperty("ADSPATH")));
}

TEST_F(PlugInTest, APathThatNamesNothingReachesTheHostAsItsBindingErrorAndAddsNoNode) {
  plug_in().SetProperty("ADSPATH", com::Variant(ns_root));
  plug_in().Show();
  const int32_t shown = nodes().Count();
  plug_in().SetProperty("ADSPATH", com::Variant(ns_root + "Missing"));
  try {
    plug_in().Show();
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    // The expected source and description come from binding the same path directly, so the test
    // repeats no message text and shows that the tree passes the error on unchanged.
    com::Error expected(0, "", "");
    try {
      host::bind_object(ns_root + "Missing");
    } catch (const com::Error &binding) {
      expected = binding;
    }
    EXPECT_EQ(host::err_no_object, error.number());
    EXPECT_EQ(expected.source(), error.source());
    EXPECT_EQ(expected.description(), error.description());
  }
  // The failed Show leaves both the nodes and the path loaded last as they were.
  EXPECT_EQ(shown, nodes().Count());
  EXPECT_EQ(ns_root, com::CStr(plug_in().GetProperty("ADSPATH")));
}

TEST_F(PlugInTest, TheApplicationObjectsOfANamespacePathLoadAsTheirBranchAtTheTop) {
  expect_made(host::add_object(ns_plant, "Objects", "AppObjects"));
  load(ns_plant + "/Objects");
  EXPECT_EQ(std::vector<std::string>{"LoadAOTree 1 0 \"\" \"\""}, tree_->take_calls());
  EXPECT_EQ(0, nodes().Count());
}

TEST_F(PlugInTest, TheWorkbenchsFrameIsKeptAndAnythingElseIsToldOnceAndLeavesTheFrame) {
  host::Workbench workbench({});
  plug_in().SetCWFrame(workbench.frame_object());
  EXPECT_TRUE(com::same_object(workbench.frame_object(), tree_->state().mFrame));
  EXPECT_EQ("", environment_.log());

  for (const com::Ptr<com::IDispatch> &other :
       {com::Ptr<com::IDispatch>(), com::Ptr<com::IDispatch>(com::make<com::Collection>())}) {
    product()->SetCWFrame(other);
    const std::string log = environment_.log();
    const std::string told = "msgbox \"Error, SetParentFrame does not support ICWFrame\" style=16";
    // Must come before the next check, which would also hold with no message at all, as both
    // searches would then give npos.
    EXPECT_NE(std::string::npos, log.find(told)) << log;
    EXPECT_EQ(log.find(told), log.rfind(told)) << log;
    EXPECT_TRUE(com::same_object(workbench.frame_object(), tree_->state().mFrame));
    // Otherwise the second round would find the first round's message too, and the first and last
    // match would differ.
    std::remove(environment_.prompt_log().c_str());
  }
}

}  // namespace
