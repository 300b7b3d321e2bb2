// The parent row of a record template's records: known from the tree, chosen by the user, or
// given as a record path.
#include "com/prompt.h"
#include "instance_services_fixture.h"

namespace instancetest {
namespace {

// Starts each test with a tank template that writes to the ALMDEF table and names no parent table.
// A test that needs a parent sets ParentTablePath itself.
class ParentRecord : public InstanceServicesTest {
 protected:
  ParentRecord() {
    for (const char *name : {"ParentTablePath", "TablePath", "RecordFieldValues"}) {
      // The properties have to exist before property() is used, because it looks an entry up by
      // name and changes its value without adding one.
      tank_template_->get_Properties()->Add(name, "");
    }
    property("TablePath", "ALARM/SHARED/ALMGRP/ALMDEF");
    property("RecordFieldValues", "TAG={Tag}");
  }
  void property(const std::string &name, const std::string &value) const {
    tank_template_->get_Properties()->get_Item(com::Variant(name))->put_Value(value);
  }
  static std::string question() {
    return box("Object  Tank  could not locate a suitable parent.  Would you like to find one?",
               com::prompt::yes_no | com::prompt::icon_critical, "TemplateLib");
  }
};

TEST_F(ParentRecord, ATemplateWithoutAParentTableOrWithOneTheTreeHoldsAsksNothing) {
  // ParentTablePath is still empty, so no parent is looked for, and the object's own table is
  // registered at index 1.
  EXPECT_TRUE(server_->FindParentRecord(tank_));
  EXPECT_EQ(com::CStr(tank_->get_Tables().array().get({1})), "ALARM/SHARED/ALMGRP/ALMDEF");
  // A registered table path is shortened to its last part.
  EXPECT_EQ(tank_->ReturnTablePath("ALARM/SHARED/ALMGRP/ALMDEF"), "ALMDEF");

  property("ParentTablePath", "ALARM/SHARED/ALMGRP");
  com::Ptr<templatelib::AOIObject> tank = tank_tree();
  // Registers the parent table one level up in the tree, where the search finds it; otherwise the
  // user would be asked, as in the next test.
  tank->get_Parent()->AddTable("", "ALARM/SHARED/ALMGRP", "");
  EXPECT_TRUE(server_->FindParentRecord(tank));
  EXPECT_TRUE(tank->TableExists("ALARM/SHARED/ALMGRP/ALMDEF"));
  EXPECT_EQ(questions(), std::vector<std::string>{});
}

TEST_F(ParentRecord, ANoToTheQuestionStopsTheObject) {
  property("ParentTablePath", "ALARM/SHARED/ALMGRP");
  // 7 is the message box result for No.
  answer({"msgbox 7"});
  EXPECT_FALSE(server_->FindParentRecord(tank_));
  EXPECT_EQ(questions(), std::vector<std::string>{question()});
  // The refusal comes before registration, so the object is left without its own table.
  EXPECT_FALSE(tank_->TableExists("ALARM/SHARED/ALMGRP/ALMDEF"));

}

TEST_F(ParentRecord, AGivenPathRegistersEachLevelOnTheParentDeepestFirst) {
  // The path has two levels, ALMGRP with row {G}A and ALMDEF below it with row {D}A. Index 1 gets
  // the deeper one, with ALMGRP as its parent table; index 2 gets ALMGRP, whose parent is empty.
  server_->SetParentFromPath(tank_, app_ + "/ALARM/SHARED/ALMGRP!$ROW={G}A/ALMDEF!$ROW={D}A");
  const com::Ptr<templatelib::AOIObject> root = tank_->get_Parent();
  ASSERT_EQ(root->get_Tables().array().ubound(), 2);
  EXPECT_EQ(com::CStr(root->get_Tables().array().get({1})), "ALARM/SHARED/ALMGRP/ALMDEF");
  EXPECT_EQ(com::CStr(root->get_ParentTables().array().get({1})), "ALARM/SHARED/ALMGRP");
  EXPECT_EQ(com::CStr(root->get_TableRowIDs().array().get({1})), "{D}A");
  EXPECT_EQ(com::CStr(root->get_Tables().array().get({2})), "ALARM/SHARED/ALMGRP");
  EXPECT_EQ(com::CStr(root->get_ParentTables().array().get({2})), "");
  EXPECT_EQ(com::CStr(root->get_TableRowIDs().array().get({2})), "{G}A");
  const std::string id = tank_instance;
  // One response per level, in the same order: instance, table, 1, parent table, an empty field
  // and the row.
  EXPECT_EQ(responses(), (Rows{id + "|ALARM/SHARED/ALMGRP/ALMDEF|1|ALARM/SHARED/ALMGRP||{D}A",
                               id + "|ALARM/SHARED/ALMGRP|1|||{G}A"}));

  // The application alone is no level; a text the record path refuses changes nothing.
  com::Ptr<templatelib::AOIObject> tank = tank_tree();
  server_->SetParentFromPath(tank, app_);
  try {
    server_->SetParentFromPath(tank, "   ");
    // Reached only if the blank path raises nothing; without it the test would pass when no error
    // comes.
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 5);
  }
  // is_array is asked first so that the bound is read only when there is an array.
  EXPECT_FALSE(tank->get_Parent()->get_Tables().is_array() && tank->get_Parent()->get_Tables().array().ubound() > 0);
  // The two responses are those of the first path; neither later call added one.
  EXPECT_EQ(responses().size(), 2u);
}

}  // namespace
}  // namespace instancetest
