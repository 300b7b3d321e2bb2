// Instances that a client creates through the shared interface, whose records name tags T1 to T3
// that exist with another definition: the database server in its own process refuses each write,
// the tag attribute dialog in the test process asks the user, and the write is made again with
// the answer.
#include <string>
#include <vector>

#include "com/basic.h"
#include "com/create.h"
#include "com/prompt.h"
#include "dialogs/frmTagAttributes.h"
#include "interfaces/fields.h"
#include "interfaces/qorv_grid.h"
#include "record_generation_fixture.h"
#include "table_filler.h"

namespace instancetest {
namespace {

constexpr int32_t kTankInstances = 3;

// The tags exist with the description "Old" and that type; the records ask for digital tags
// described "New".
class TagConflicts : public RecordGeneration {
 protected:
  explicit TagConflicts(const std::string &type = "ANALOG") {
    cdbserver::testing::TableFiller filler(qorv_, app_, "alarm.ac");
    for (int32_t n = 1; n <= kTankInstances; ++n) filler.add_tag(tag(n), type, "Old");
    stored_template("Tank", "GROUP=G{InstanceNumber},DESCR=d,ACKTAG=T{InstanceNumber},HORN=OFF,PRIORITY=5",
                    "ACKTAG='TAGNAME=T{InstanceNumber},TAGDOMAIN=SHARED,TAGTYPE=DIGITAL,TAGDESCR=New'");
  }

  static std::string tag(int32_t n) { return "T" + std::to_string(n); }

  // Count more instances (all three by default) of the Tank object, instance n writing group G<n>
  // acknowledged by tag T<n>, a digital tag described "New"; whether the creation answered the
  // object.
  bool create(int32_t count = kTankInstances) { return !create_instances("Tank", count).empty(); }
  // The box the creation ends with when a record is not written.
  static std::string record_not_written() {
    return box("Error writing Qorv Record for  Tank ", com::prompt::ok_only | com::prompt::icon_critical, "TemplateLib");
  }

  // The stored tag as "TYPE|description", read through the database server.
  std::string definition(int32_t n) {
    const com::Ptr<qv::IQorvGrid> grid = com::query<qv::IQorvGrid>(server_->CDBServer);
    bool exists = false;
    const std::string text = grid->GetTagAttributes(tag(n), exists);
    if (!exists) return "<none>";
    const com::Ptr<qv::ITagAttributes> attributes =
        com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
    attributes->put_AttributeText(text);
    return com::UCase(attributes->get_TypeName()) + "|" + attributes->get_Description();
  }
  std::vector<std::string> definitions() {
    std::vector<std::string> found;
    for (int32_t n = 1; n <= kTankInstances; ++n) found.push_back(definition(n));
    return found;
  }
  // The dialog's grid: one "attribute|existing|new" a row, under its heading row.
  static std::vector<std::string> grid_rows() {
    const templatelib::frmTagAttributes &dialog = templatelib::tag_attributes_form();
    std::vector<std::string> rows;
    for (int32_t row = 1; row < dialog.flxGrid.get_Rows(); ++row) {
      rows.push_back(dialog.flxGrid.TextMatrix(row, 0) + "|" + dialog.flxGrid.TextMatrix(row, 1) + "|" +
                     dialog.flxGrid.TextMatrix(row, 2));
    }
    return rows;
  }

  const Rows all_groups_ = {"G1|d|new", "G2|d|new", "G3|d|new"};
  const std::vector<std::string> old_ = {"ANALOG|Old", "ANALOG|Old", "ANALOG|Old"};
  const std::vector<std::string> new_ = {"DIGITAL|New", "DIGITAL|New", "DIGITAL|New"};
};

// Digital tags, as the acknowledge tag must be, that differ in their description alone.
class DescriptionConflicts : public TagConflicts {
 protected:
  DescriptionConflicts() : TagConflicts("DIGITAL") {}
};

TEST_F(TagConflicts, ChangeForEachTagRewritesEveryDefinitionAndWritesTheRecords) {
  ASSERT_EQ(client_->get_TagEdit(), qv::QV6AbortIfDiff);
  answer({"form frmTagAttributes 2", "form frmTagAttributes 2", "form frmTagAttributes 2"});
  EXPECT_TRUE(create());
  EXPECT_EQ(asked_forms(), std::vector<std::string>(kTankInstances, "form frmTagAttributes"));
  EXPECT_EQ(definitions(), new_);
  EXPECT_EQ(added_groups(), all_groups_);
  // Each tag changed (6) before its record was added (1).
  EXPECT_EQ(ids(events()), (std::vector<std::string>{"6", "1", "6", "1", "6", "1"}));

  const templatelib::frmTagAttributes &dialog = templatelib::tag_attributes_form();
  EXPECT_EQ(dialog.Label1.get_Caption(), "Tag  T3  differs from the existing tag definition:");
  EXPECT_EQ(grid_rows(), (std::vector<std::string>{"TAGTYPE|ANALOG|DIGITAL", "TAGDESCR|Old|New"}));
  EXPECT_EQ(com::CLng(dialog.get_AttributeModRules()), 1495);
}

TEST_F(TagConflicts, ApplyToAllAsksOnceAndTheActionsEndSetsTheSettingsBack) {
  answer({"form frmTagAttributes 2 chkApplyAll=1"});
  EXPECT_TRUE(create());
  EXPECT_EQ(asked_forms(), std::vector<std::string>{"form frmTagAttributes"});
  EXPECT_EQ(definitions(), new_);
  EXPECT_EQ(added_groups(), all_groups_);
  EXPECT_EQ(client_->get_TagEdit(), 0);
  EXPECT_EQ(client_->get_AttributeModFlags(), 0);
}

TEST_F(DescriptionConflicts, KeepLeavesTheTagsAsTheyWereAndWritesTheRecords) {
  answer({"form frmTagAttributes 1", "form frmTagAttributes 1", "form frmTagAttributes 1"});
  EXPECT_TRUE(create());
  EXPECT_EQ(asked_forms(), std::vector<std::string>(kTankInstances, "form frmTagAttributes"));
  EXPECT_EQ(definitions(), std::vector<std::string>(kTankInstances, "DIGITAL|Old"));
  EXPECT_EQ(added_groups(), all_groups_);
  EXPECT_EQ(ids(events()), (std::vector<std::string>{"1", "1", "1"}));
}

TEST_F(TagConflicts, AKeptTagOfATypeTheFieldRefusesIsShownAndItsRecordIsNotWritten) {
  answer({"form frmTagAttributes 1", "msgbox 1", "msgbox 1"});
  EXPECT_FALSE(create(1));
  ASSERT_EQ(questions().size(), 3u);
  EXPECT_EQ(questions()[1], box("The record cannot be written\\r\\nThe tag type is not allowed here\\r\\n\\r\\n"
                                "Table: Alarm Groups\\r\\nField: Acknowledge Tag\\r\\nValue: T1",
                                com::prompt::ok_only | com::prompt::icon_critical, "TemplateLib"));
  EXPECT_EQ(questions()[2], record_not_written());
  EXPECT_EQ(definition(1), "ANALOG|Old");
  EXPECT_EQ(added_groups(), Rows{});
}

TEST_F(TagConflicts, TheRulesOfTheAnswerDecideWhatAChangeModifies) {
  struct Case {
    const char *line;
    int32_t rules;
    std::string definition;
  } cases[] = {
      // The domains do not differ: the change is made whole.
      {"form frmTagAttributes 2 chkRule(0)=0", 1494, "DIGITAL|New"},
      // Without "Allow Description to be Modified" the description stays.
      {"form frmTagAttributes 2 chkRule(3)=0", 1479, "DIGITAL|Old"},
  };
  int32_t n = 0;
  for (const Case &c : cases) {
    ++n;
    answer({c.line});
    // Each creation adds the next instance to the object.
    EXPECT_TRUE(create(1)) << c.line;
    EXPECT_EQ(com::CLng(templatelib::tag_attributes_form().get_AttributeModRules()), c.rules) << c.line;
    EXPECT_EQ(definition(n), c.definition) << c.line;
  }
  EXPECT_EQ(definition(3), "ANALOG|Old");
}

// The prompt service's button 0 is the close box, which the dialog takes as Cancel.
TEST_F(TagConflicts, CancelWritesNoRecordAndTheCreationEndsWithItsBoxAndNoObject) {
  answer({"form frmTagAttributes 0", "msgbox 1"});
  EXPECT_EQ(create_instances("Tank", kTankInstances), "");
  EXPECT_EQ(asked_forms(), (std::vector<std::string>{"form frmTagAttributes", record_not_written()}));
  EXPECT_EQ(definitions(), old_);
  EXPECT_EQ(added_groups(), Rows{});
  EXPECT_EQ(rows(database(), "SELECT InstanceID FROM InstanceDetails"), Rows{});
}

TEST_F(TagConflicts, TheCloseBoxAfterAChangeIsCancelForThatTagAndTheCreationEnds) {
  answer({"form frmTagAttributes 2", "form frmTagAttributes 0", "msgbox 1"});
  EXPECT_FALSE(create());
  EXPECT_EQ(asked_forms(),
            (std::vector<std::string>{"form frmTagAttributes", "form frmTagAttributes", record_not_written()}));
  EXPECT_EQ(definitions(), (std::vector<std::string>{"DIGITAL|New", "ANALOG|Old", "ANALOG|Old"}));
  // The first instance stays with its record; the second, being made, is removed.
  EXPECT_EQ(added_groups(), Rows{"G1|d|new"});
  EXPECT_EQ(rows(database(), "SELECT InstanceNumber FROM InstanceDetails"), Rows{"1"});
  EXPECT_EQ(com::CLng(templatelib::tag_attributes_form().get_ButtonPushed()), templatelib::tag_button_cancel);
}

}  // namespace
}  // namespace instancetest
