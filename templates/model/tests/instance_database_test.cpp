// Opening an application's instance database: the copy of the blank database, the questions
// when it cannot be found, the version check, the root rows and the connection cache.
#include <filesystem>
#include <optional>
#include <string>

#include "com/error.h"
#include "forms/form.h"
#include "server_fixture.h"

namespace {

using servertest::locate_question;
using servertest::not_found_box;
using servertest::Rows;

// The connection cache belongs to the server object, so a fresh server for each test starts with
// an empty one.
class InstanceDatabase : public servertest::ServerTest {
 protected:
  com::Ptr<templatelib::AOObjectServer> server_ = com::make<templatelib::AOObjectServer>();
};

TEST_F(InstanceDatabase, ANewApplicationGetsTheBlankDatabaseAndTheRootRowsSilently) {
  ASSERT_TRUE(server_->OpenInstanceDatabase(app_));
  // An empty log shows that no message box or file dialog came up.
  EXPECT_EQ(environment_.log(), "");
  EXPECT_EQ(root_rows(), expected_roots());
  EXPECT_EQ(blank_property(), blank_);
  // Nothing but the database and the placeholder is left in APPOBJ.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(app_ + "/APPOBJ"), std::filesystem::directory_iterator()),
            2);

  // The cached connection is answered without a look at the disk.
  std::filesystem::rename(database(), dir_ / "moved.mdb");
  std::optional<ado::Connection> again = server_->OpenInstanceDatabase(app_);
  ASSERT_TRUE(again);
  // The three rows are the root rows written at the first opening.
  EXPECT_EQ(rows(dir_ / "moved.mdb", "SELECT COUNT(*) FROM ClassDefinitions"), Rows{"3"});
  EXPECT_EQ(environment_.log(), "");
  EXPECT_FALSE(std::filesystem::exists(database()));
  EXPECT_EQ(server_->Connections.size(), 1u);
}

// Three openings in a row, with counts that add up: the question is asked 1, 2 and 3 times, while
// the not-found box stays at 2 because the third opening succeeds.
TEST_F(InstanceDatabase, AMissingBlankDatabaseIsAskedForUntilTheUserLocatesIt) {
  set_blank_property(dir_ / "gone/BlankInstanceDB.mdb");
  // Nothing answers: No.
  EXPECT_FALSE(server_->OpenInstanceDatabase(app_));
  EXPECT_EQ(asked(locate_question), 1u) << environment_.log();
  EXPECT_EQ(asked(not_found_box), 1u);
  EXPECT_FALSE(std::filesystem::exists(database()));

  const std::string chosen = dir_ / "chosen/Blank.MDB";
  dir_.mkdir("chosen");
  templatelib::WriteBlankInstanceDatabase(chosen);
  // The answers are used up in order across two openings: 7 (No) and 1 (OK) serve the second
  // opening's question and box, then 6 (Yes) and the file serve the third.
  environment_.write_script({"msgbox 7", "msgbox 1", "msgbox 6", "file " + chosen});
  EXPECT_FALSE(server_->OpenInstanceDatabase(app_));
  EXPECT_EQ(asked(locate_question), 2u);
  EXPECT_EQ(asked(not_found_box), 2u);
  // A failed opening must leave nothing in the cache, or the next call would be answered from it.
  EXPECT_EQ(server_->Connections.size(), 0u);

  EXPECT_TRUE(server_->OpenInstanceDatabase(app_));
  EXPECT_EQ(asked(locate_question), 3u);
  EXPECT_EQ(asked("file open title=\"Select BlankInstanceDB.mdb\""), 1u) << environment_.log();
  EXPECT_EQ(asked(not_found_box), 2u) << environment_.log();
  EXPECT_EQ(root_rows(), expected_roots());
  // The chosen path is remembered as the new location of the blank database, so the next
  // application need not ask.
  EXPECT_EQ(blank_property(), chosen);
}

// Without the directory there is no place for the copy, so the user is told at once and not asked
// to locate the blank database.
TEST_F(InstanceDatabase, WithoutAnAppObjDirectoryNothingIsCreated) {
  std::filesystem::remove_all(app_ + "/APPOBJ");
  EXPECT_FALSE(server_->OpenInstanceDatabase(app_));
  EXPECT_EQ(asked(not_found_box), 1u);
  EXPECT_EQ(asked(locate_question), 0u);
  // Searches the whole application directory, so a copy put in the wrong place would be noticed
  // too.
  for (const auto &entry : std::filesystem::recursive_directory_iterator(app_)) {
    EXPECT_EQ(entry.path().string().find("AOInstances"), std::string::npos) << entry.path();
  }
  EXPECT_FALSE(std::filesystem::exists(app_ + "/APPOBJ"));
}

// The version's value is compared with case, so "beta 0.96" is refused, while the property's name
// is not: "version" is accepted. A missing row and a missing table give the same message.
TEST_F(InstanceDatabase, OnlyTheVersionBeta096IsOpened) {
  struct Case {
    const char *change, *box;  // box nullptr: accepted
  };
  const Case cases[] = {
      {"UPDATE System SET PropertyValue = 'beta 0.96'",
       "msgbox \"Invalid Application Object Instances Database version \\r\\n Current version is  beta 0.96 . "
       "Required version is  Beta 0.96 \" style=16"},
      {"DELETE FROM System", "msgbox \"Invalid Application Objects database version\" style=16"},
      {"DROP TABLE System", "msgbox \"Invalid Application Objects database version\" style=16"},
      {"UPDATE System SET PropertyName = 'version'", nullptr},
  };
  for (const Case &c : cases) {
    // Each case starts from an unchanged blank database and a new server; the old server would
    // answer from its cache and never check the version.
    std::filesystem::remove(database());
    std::filesystem::copy_file(blank_, database());
    change(database(), c.change);
    com::Ptr<templatelib::AOObjectServer> server = com::make<templatelib::AOObjectServer>();
    // Two cases show the same box and the log keeps growing, so the count before the opening is
    // taken and one more is expected after it.
    const size_t shown = c.box != nullptr ? asked(c.box) : 0;
    if (c.box == nullptr) {
      EXPECT_TRUE(server->OpenInstanceDatabase(app_)) << c.change;
      EXPECT_EQ(server->Connections.size(), 1u);
      continue;
    }
    // A refusal comes in two forms: the box for the user and error 999 for the caller. Returning
    // normally is therefore a failure here.
    try {
      server->OpenInstanceDatabase(app_);
      ADD_FAILURE() << c.change << ": opened";
    } catch (const com::Error &error) {
      EXPECT_EQ(error.number(), 999);
      EXPECT_EQ(error.source(), "OpenInstanceDatabase");
      EXPECT_EQ(error.description(), "Invalid InstanceDatabase version for  " + app_ + " ");
    }
    EXPECT_EQ(asked(c.box), shown + 1) << c.change << "\n" << environment_.log();
    EXPECT_EQ(server->Connections.size(), 0u);
    // The refused file has no root rows and is not held open.
    EXPECT_EQ(rows(database(), "SELECT COUNT(*) FROM ClassDefinitions"), Rows{"0"});
  }
}

TEST_F(InstanceDatabase, MissingRootRowsAreAddedOnce) {
  std::filesystem::copy_file(blank_, database());
  // One root row is there beforehand, so opening has to add the missing ones without a second copy
  // of this one.
  change(database(),
         "INSERT INTO ClassDefinitions (ID, ObjectName, Description, ObjectType, DefaultNumberofInstances) "
         "VALUES ('TemplateLibRoot', 'TemplateLibRoot', 'TemplateLibRoot', 0, '1')");
  ASSERT_TRUE(server_->OpenInstanceDatabase(app_));
  EXPECT_EQ(root_rows(), expected_roots());
  // The ID is found in any case. An unknown ID and a directory without a database both give false,
  // not an error.
  EXPECT_TRUE(server_->ClassExists(app_, "templatelibfileobjroot"));
  EXPECT_FALSE(server_->ClassExists(app_, "{00000000-0000-0000-0000-000000000009}"));
  EXPECT_FALSE(server_->ClassExists(dir_ / "nowhere", "TemplateLibRoot"));
}

// The cache compares directories as text without case. "App" is served by the connection of app_,
// but a trailing slash makes a different key and so a second connection to the same file.
TEST_F(InstanceDatabase, DirectoriesThatDifferInCaseShareAConnection) {
  const std::string upper = dir_ / "App";
  ASSERT_TRUE(server_->OpenInstanceDatabase(app_));
  ASSERT_TRUE(server_->OpenInstanceDatabase(upper));
  EXPECT_EQ(server_->Connections.size(), 1u);
  ASSERT_TRUE(server_->OpenInstanceDatabase(app_ + "/"));
  EXPECT_EQ(server_->Connections.size(), 2u);
  // The second connection ran through the opening steps again and must not have doubled the root
  // rows.
  EXPECT_EQ(root_rows(), expected_roots());
}

TEST_F(InstanceDatabase, TheSystemRowsAreReadWithUpperCaseNames) {
  std::filesystem::copy_file(blank_, database());
  change(database(), "INSERT INTO System (PropertyName, PropertyValue) VALUES ('Author', 'plant')");
  // In upper case this name equals the one before it. Reading stops here, so the first value,
  // "plant", stays and the row after it is not reached.
  change(database(), "INSERT INTO System (PropertyName, PropertyValue) VALUES ('AUTHOR', 'twice')");
  change(database(), "INSERT INTO System (PropertyName, PropertyValue) VALUES ('Last', 'never read')");
  ado::Connection connection;
  connection.Open(database());
  com::Ptr<templatelib::AOProperties> system = server_->ReturnSystemProperties(connection);
  // A second name of the same text ends the reading.
  ASSERT_EQ(system->get_Count(), 2);
  EXPECT_EQ(system->get_Item(com::Variant(1))->get_Name(), "VERSION");
  EXPECT_EQ(system->get_Item(com::Variant("author"))->get_Value(), "plant");
}

TEST_F(InstanceDatabase, ReleasingTheServerClosesItsConnectionsAndUnloadsTheLibrarysForms) {
  std::optional<ado::Connection> first = server_->OpenInstanceDatabase(app_);
  // The trailing slash gives a second cached connection, so that the release is seen to close more
  // than one.
  std::optional<ado::Connection> second = server_->OpenInstanceDatabase(app_ + "/");
  ASSERT_TRUE(first && second);
  forms::Form left("frmLeftLoaded");
  left.Load();
  // This drops the test's reference to the server. The connections held here share their state
  // with the cached ones, which is why they report themselves closed.
  server_.reset();
  EXPECT_FALSE(first->IsOpen());
  EXPECT_FALSE(second->IsOpen());
  EXPECT_FALSE(left.loaded());
}

}  // namespace
