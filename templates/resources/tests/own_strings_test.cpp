/*
 * Looks up module texts while the machine's QVResources class key is in place and again after
 * removing it, then reads the library's own table directly. The removal has to stand between the
 * two rounds, and each lookup runs on a fresh thread so that a store kept by an earlier one cannot
 * answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "com/testing/com_environment.h"
#include "localization/localization_functions.h"
#include "settings/settings.h"

namespace {

// The store is made once per thread: each case asks on a new one.
std::string text_on_new_thread(int32_t id) {
  // The thread writes this string by reference, so it must be joined before the return.
  std::string text;
  std::thread([&] { text = localization::LoadModuleString("TemplateLib", id, int32_t{30}); }).join();
  return text;
}

class LibraryTexts : public com::testing::ComTest {};

TEST_F(LibraryTexts, TheStoreAndTheOwnTableHoldTheSameTexts) {
  EXPECT_EQ(text_on_new_thread(1002), "Name must be  30  or fewer characters");
  EXPECT_EQ(text_on_new_thread(1078), "Change ");
  EXPECT_EQ(text_on_new_thread(1007), "1007 Not Found");

  settings::Changes changes;
  changes.remove_key("Software\\Classes\\QVRESOURCESTORE.QVResources.1");
  ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  EXPECT_EQ(text_on_new_thread(1002), "Name must be  30  or fewer characters");
  EXPECT_EQ(text_on_new_thread(1069), "Please select a parent record for  30  table     ");
  EXPECT_EQ(text_on_new_thread(1007), "1007 Not Found");
}

TEST(OwnTable, LeavesOutTheIdsNoTextIsGivenFor) {
  EXPECT_EQ(localization::OwnString(1000), "Name contains no characters");
  EXPECT_EQ(localization::OwnString(1106), "Select Import Access File");
  // 1056 lies among ids that have texts and 999 below them; both give an empty string here, not a
  // "Not Found" text.
  EXPECT_EQ(localization::OwnString(1056), "");
  EXPECT_EQ(localization::OwnString(999), "");
}

}  // namespace
