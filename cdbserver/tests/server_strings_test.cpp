// The server's own texts, which stand in for the resource store's when there is none.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "com/testing/com_environment.h"
#include "localization/localization_functions.h"
#include "settings/settings.h"

namespace {

// The store is made once per thread: each text is asked for on a new one.
std::string text_on_new_thread(int32_t id) {
  std::string text;
  std::thread([&] { text = localization::LoadModuleString("QorvCDBServer", id); }).join();
  return text;
}

class ServerStrings : public com::testing::ComTest {};

TEST_F(ServerStrings, WithoutAResourceStoreTheServersOwnTextsAnswerByteForByte) {
  settings::Changes changes;
  changes.remove_key("Software\\Classes\\QVRESOURCESTORE.QVResources.1");
  ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  const std::pair<int32_t, const char *> texts[] = {
      {1000, "Error Editing Tag"},
      {1001, "Error inserting.  Databases must be resequenced."},
      {1002, "Unknown Error"},
      {1003, "Formatting Records ...   %s "},
      {1004, "Writing Record  %s "},
      {1005, "Record  %s  has an invalid Field Value for  %s .  Do you want to correct it?"},
      {1006, "Error  %s : %s  %s Source: %s  %s Trapped in: %s "},
      {1007, "Unknown Error: %s  %s Source: %s "},
      {1008, "Record  %s  of  %s "},
      {1009, "1009 Not Found"},
  };
  for (const auto &[id, text] : texts) EXPECT_EQ(text_on_new_thread(id), text) << id;
}

TEST(ServerOwnStrings, AnIdOutsideTheTableHasNoText) {
  EXPECT_EQ(localization::OwnString(999), "");
  EXPECT_EQ(localization::OwnString(1009), "");
  EXPECT_EQ(localization::OwnString(1000), "Error Editing Tag");
}

}  // namespace
