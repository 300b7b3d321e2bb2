#include <gtest/gtest.h>

#include <set>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "interfaces/string_processing.h"
#include "temp_dir.h"

namespace {

class UtilityObjects : public com::testing::ComTest {
 protected:
  com::Ptr<qv::IStringProcessing> strings_ = com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing");
};

std::vector<std::string> elements(const com::Variant &list) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i <= list.array().ubound(); ++i) texts.push_back(com::CStr(list.array().get({i})));
  return texts;
}

TEST_F(UtilityObjects, SplitCountsItemsFromOneAndJoinGivesThemBack) {
  const std::pair<const char *, std::vector<std::string>> cases[] = {
      {"a,,b,", {"", "a", "", "b", ""}}, {"", {""}}, {"x", {"", "x"}}};
  for (const auto &[text, items] : cases) {
    com::Variant list = strings_->Split(text, com::Variant::missing());
    EXPECT_EQ(elements(list), items) << text;
    EXPECT_EQ(strings_->Join(list, com::Variant::missing()), text);
  }
  EXPECT_EQ(elements(strings_->Split("1||2", com::Variant("||"))), (std::vector<std::string>{"", "1", "2"}));
  com::Variant list = strings_->Split("TAG,DESC", com::Variant::missing());
  EXPECT_TRUE(strings_->ArrayContains(list, "DESC"));
  EXPECT_FALSE(strings_->ArrayContains(list, "desc"));
  EXPECT_EQ(strings_->RemoveTrailingDelimiter("2,4,", com::Variant::missing()), "2,4");
}

TEST_F(UtilityObjects, ItemTextsAndNameValueArrays) {
  com::Variant names = strings_->Split("TAG,DESC,TAG", com::Variant::missing());
  com::Variant values(com::Array::of(com::VarType::Variant, {com::Variant(), "T1", "a,b=c", "second"}));
  std::string text = strings_->BuildItems(names, values);
  EXPECT_EQ(text, "TAG=T1,DESC=a%2Cb%3Dc,TAG=second");
  com::Variant pairs = strings_->ItemsToArray(text);
  EXPECT_EQ(pairs.array().ubound(1), 2);
  EXPECT_EQ(pairs.array().ubound(2), 3);
  EXPECT_EQ(strings_->LookupValue(pairs, "TAG"), "T1");
  EXPECT_EQ(strings_->LookupValue(pairs, "DESC"), "a,b=c");
  EXPECT_EQ(strings_->LookupValue(pairs, "NONE"), "");
  EXPECT_EQ(strings_->FindInRow(pairs, 1, "DESC"), 2);
  EXPECT_EQ(strings_->FindInRow(pairs, 1, "desc"), 0);
  EXPECT_EQ(strings_->ArrayToItems(pairs), text);
  EXPECT_EQ(strings_->ItemsToArray("").array().ubound(2), 0);
}

TEST_F(UtilityObjects, LargestAndSmallestTakeNumbersOnly) {
  com::Variant values(com::Array::of(com::VarType::Variant, {"8", int32_t{3}, int32_t{20}}));
  EXPECT_EQ(strings_->Largest(values), 20);
  EXPECT_EQ(strings_->Smallest(values), 3);
  EXPECT_EQ(com::CDbl(com::call(com::Variant(strings_), "Largest", values)), 20);
  try {
    strings_->Largest(com::Variant(com::Array::of(com::VarType::Variant, {"8", "eight"})));
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 13);
  }
}

TEST_F(UtilityObjects, EscapeAndConversions) {
  EXPECT_EQ(strings_->Escape("a/b!c", com::Variant::missing()), "a%2Fb%21c");
  EXPECT_EQ(strings_->Unescape("a%2Fb%21c"), "a/b!c");
  EXPECT_EQ(strings_->Escape("1,2", com::Variant(",=")), "1%2C2");
  EXPECT_EQ(strings_->ToText(com::Variant::null()), "");
  EXPECT_EQ(strings_->ToText(com::Variant(int32_t{12})), "12");
  EXPECT_EQ(strings_->ReplaceAll("a||b", "||", " "), "a b");
  EXPECT_EQ(strings_->CleanPath(" /apps/p/ "), "/apps/p");
}

TEST_F(UtilityObjects, FileRoutinesGoThroughThePathLayer) {
  TempDir root;
  root.write("Install/qvbuild.id", "x");
  auto files = com::create<qv::IFileRoutines>("QorvLibrary.cFileRoutines");
  EXPECT_TRUE(files->FileExists(root / "Install/qvbuild.id"));
  EXPECT_TRUE(files->FileExists(root.path() + "\\INSTALL\\QVBUILD.ID"));
  EXPECT_FALSE(files->FileExists(root / "Install"));
  EXPECT_FALSE(files->FileExists(root / "Install/other.id"));
  EXPECT_FALSE(files->FileExists(""));
  EXPECT_EQ(files->BaseName("C:\\apps\\al_def.ac"), "al_def");
  EXPECT_EQ(files->BaseName("/apps/p/notes"), "notes");
  EXPECT_EQ(files->DirectoryName("/apps/p/notes.txt"), "/apps/p");
  EXPECT_EQ(files->DirectoryName("notes.txt"), "");
}

TEST_F(UtilityObjects, GuidsAreNewBracedAndUpperCase) {
  auto guids = com::create<qv::IGuidLib>("QorvLibrary.cGuidLib");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string guid = guids->NewGuid();
    ASSERT_TRUE(com::Guid::parse(guid).has_value()) << guid;
    EXPECT_EQ(guid.front(), '{');
    EXPECT_EQ(guid.back(), '}');
    EXPECT_EQ(guid.find_first_of("abcdef"), std::string::npos) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
