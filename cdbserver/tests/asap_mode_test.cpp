/*
 * Checks that ReadASAPMode goes by whether the ASAPMode value exists, applying each change to the
 * machine settings before reading the mode again.
 */
#include <gtest/gtest.h>

#include "com/testing/com_environment.h"
#include "sessions/asap_mode.h"
#include "settings/settings.h"

namespace {

class AsapMode : public com::testing::ComTest {
 protected:
  void apply(const settings::Changes &changes) {
    ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  }
};

TEST_F(AsapMode, TheValuesPresenceAloneSetsIt) {
  // Removing the key first keeps a value left there earlier from deciding the answer.
  settings::Changes no_key;
  no_key.remove_key(cdbserver::asap_mode_key);
  apply(no_key);
  EXPECT_FALSE(cdbserver::ReadASAPMode());

  settings::Changes other_value;
  other_value.set_value(cdbserver::asap_mode_key, "Other", "1");
  apply(other_value);
  EXPECT_FALSE(cdbserver::ReadASAPMode());

  // Empty text, 0 and off all switch the mode on, as does the DWORD 0 below.
  for (const char *data : {"", "0", "off"}) {
    settings::Changes changes;
    changes.set_value(cdbserver::asap_mode_key, "ASAPMode", data);
    apply(changes);
    EXPECT_TRUE(cdbserver::ReadASAPMode()) << '"' << data << '"';
  }
  settings::Changes number;
  number.set_dword(cdbserver::asap_mode_key, "ASAPMode", 0);
  apply(number);
  EXPECT_TRUE(cdbserver::ReadASAPMode());
}

}  // namespace
