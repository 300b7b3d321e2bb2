/*
 * Checks the forbidden name characters and the two settings lookups, the installation directory
 * and the blank database path. The fixture clears the relevant settings first, and each test then
 * writes the values it needs, so the functions are seen reading the settings afresh on every call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/error.h"
#include "com/testing/com_environment.h"
#include "settings/settings.h"
#include "temp_dir.h"
#include "templatelib/ao_constants.h"

namespace {

using templatelib::BlankInstanceDatabasePath;
using templatelib::GetInstallDir;

// The codes are compared one by one, so the order and the repeated 126 count as well.
TEST(InvalidNameCharacters, AreTheThirtyTwoCodesInOrder) {
  std::vector<int> codes;
  for (char c : templatelib::InvalidNameCharacters()) codes.push_back(c);
  EXPECT_EQ(codes, (std::vector<int>{126, 33, 64, 35, 36, 37, 94, 38, 42, 40, 41, 43, 61, 123, 125, 91,
                                     93, 124, 92, 47, 59, 58, 60, 62, 44, 46, 63, 126, 96, 32, 34, 39}));
}

class Installation : public com::testing::ComTest {
 protected:
  // The build tree's settings name the sample installation and the build's blank database.
  Installation() {
    settings::Changes changes;
    changes.delete_value(templatelib::product_key, "InstallDir");
    // With the key gone the node class cannot be loaded until set_blank_database writes it again.
    changes.remove_key(std::string(templatelib::node_classes_key) + "\\" + templatelib::instance_folder_class);
    EXPECT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  }
  void set_install_dir(const std::string &directory) {
    settings::Changes changes;
    changes.set_value(templatelib::product_key, "InstallDir", directory);
    ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  }
  void set_blank_database(const std::string &value) {
    settings::Changes changes;
    std::string folder = std::string(templatelib::node_classes_key) + "\\" + templatelib::instance_folder_class;
    changes.create_key(folder);
    changes.set_value(folder + "\\Properties", templatelib::blank_database_property, value);
    ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  }
  TempDir install_;
};

// Missing and non-string values both give an empty string: the number 7 is not turned into text.
TEST_F(Installation, InstallDirIsAStringValueOnly) {
  EXPECT_EQ(GetInstallDir(), "");
  settings::Changes number;
  number.set_dword(templatelib::product_key, "InstallDir", 7);
  ASSERT_EQ(settings::apply(settings::Scope::machine, number), settings::Status::ok);
  EXPECT_EQ(GetInstallDir(), "");
  set_install_dir("/opt/quorvane");
  EXPECT_EQ(GetInstallDir(), "/opt/quorvane");
}

// The property's leading separator is dropped and one "/" put after the directory, so both root
// and root + "/" give the same path. Backslashes inside the property are left as they are.
TEST_F(Installation, BlankDatabaseIsFoundBelowTheInstallation) {
  install_.write("Bin/BlankInstanceDB.mdb", "blank");
  struct Case {
    std::string install_dir, property, expected;
  };
  const std::string root = install_.path();
  const std::string missing = root + "/missing";
  // When nothing is found below the directory, the property comes back without its first
  // separator. That is why the Gone case expects root.substr(1).
  const std::vector<Case> cases{
      {root, "\\Bin\\BlankInstanceDB.mdb", root + "/Bin\\BlankInstanceDB.mdb"},
      {root + "/", "\\Bin\\BlankInstanceDB.mdb", root + "/Bin\\BlankInstanceDB.mdb"},
      {root, "/Bin/BlankInstanceDB.mdb", root + "/Bin/BlankInstanceDB.mdb"},
      {root, "Bin\\BlankInstanceDB.mdb", root + "/Bin\\BlankInstanceDB.mdb"},
      {missing, "\\Bin\\BlankInstanceDB.mdb", "Bin\\BlankInstanceDB.mdb"},
      // The full path an earlier copy wrote back stays usable.
      {missing, root + "/Bin/BlankInstanceDB.mdb", root + "/Bin/BlankInstanceDB.mdb"},
      {missing, root + "/Bin/Gone.mdb", root.substr(1) + "/Bin/Gone.mdb"},
  };
  for (const Case &c : cases) {
    set_install_dir(c.install_dir);
    set_blank_database(c.property);
    EXPECT_EQ(BlankInstanceDatabasePath(), c.expected) << c.install_dir << " " << c.property;
  }
}

// An absent node class raises, while one whose property is empty loads and gives an empty path.
TEST_F(Installation, ANodeClassThatCannotBeLoadedIsAnError) {
  set_install_dir(install_.path());
  EXPECT_THROW(BlankInstanceDatabasePath(), com::Error);
  set_blank_database("");
  EXPECT_EQ(BlankInstanceDatabasePath(), "");
}

}  // namespace
