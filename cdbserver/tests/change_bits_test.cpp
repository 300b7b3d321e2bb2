// The change-bits texts, from the key list of the tag table's TAGCHGBITS column (the sample's
// own in server_object_test).
#include <gtest/gtest.h>

#include <filesystem>

#include "tables_fixture.h"

namespace {

using cdbserver::testing::Tables;

TEST_F(Tables, TheChangeBitsTextsFollowTheLabelOnAndTheTokenOff) {
  struct Case {
    const char *keys;
    const char *off, *on;
  };
  const Case cases[] = {
      {"ON 1 | Y\r\nOFF 0 | OFF\r\n", "OFF", "ON"},
      {"ON 1 | Y\r\nOFF 0\r\n", "OFF", "ON"},
      // A token ON is no label ON; the last match wins.
      {"YES 1 | ON\r\nNO 0 | OFF\r\nNone 2 | off\r\n", "None", ""},
  };
  int copy = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    // The library reads a key file once per process: each case has an installation of its own
    // whose tag table names a key file of its own.
    const std::string install_copy = "install" + std::to_string(++copy), keys = "chgbits" + std::to_string(copy);
    std::filesystem::copy(install(), dir_ / install_copy, std::filesystem::copy_options::recursive);
    std::string definition = dir_.read(install_copy + "/ac/object.ac");
    definition.replace(definition.find("\"tagchgbits\""), 12, "\"" + keys + "\"");
    dir_.write(install_copy + "/ac/object.ac", definition);
    dir_.write(install_copy + "/key/EN/" + keys + ".key", c.keys);
    server_->put_Qorv(dir_ / install_copy);
    server_->ChangeBitsTexts = {};
    std::string application = app();
    server_->OpenQvapp(application);
    EXPECT_EQ(c.off, server_->ChangeBitsText(false));
    EXPECT_EQ(c.on, server_->ChangeBitsText(true));
  }
}

}  // namespace
