// The sheet bound to tags of the sample copy: the element it edits, the tag's attributes, its
// cross references, and the pages that follow from them.
#include <gtest/gtest.h>

#include "sheet_fixture.h"

namespace tageditor {
namespace {

using SheetBinding = testing::SheetFixture;

// A missing subscript is completed with one zero for each dimension, so GRID becomes GRID[0][0].
// For a member it goes after the base name: TANK.LEVEL is shown as TANK[0].LEVEL while its name
// stays TANK.LEVEL. An unclosed bracket is kept in the text, but gives no subscript, and the tag
// TANK is still found.
TEST_F(SheetBinding, AnArrayIsCompletedWithZeroSubscriptsAndTheTagsAttributesAreTaken) {
  struct Case {
    const char *tag, *text, *name, *subscript, *type;
    bool member, new_tag;
  } cases[] = {
      {"MOTOR", "MOTOR[0]", "MOTOR", "[0]", "DIGITAL", false, false},
      {"GRID", "GRID[0][0]", "GRID", "[0][0]", "ANALOG", false, false},
      {"GRID[2][1]", "GRID[2][1]", "GRID", "[2][1]", "ANALOG", false, false},
      {"TANK.LEVEL", "TANK[0].LEVEL", "TANK.LEVEL", "[0]", "ANALOG", true, false},
      {"TANK[2", "TANK[2", "TANK", "", "ANALOG", false, false},
      {"NOSUCH", "NOSUCH", "NOSUCH", "", "", false, true},
  };
  for (const Case &c : cases) {
    // Each case binds a sheet of its own, so nothing carries over from the case before.
    auto sheet = bound(c.tag);
    EXPECT_EQ(c.text, sheet->tag_text()) << c.tag;
    EXPECT_EQ(c.name, sheet->tag_name()) << c.tag;
    EXPECT_EQ(c.subscript, sheet->subscript()) << c.tag;
    EXPECT_EQ(c.type, sheet->type()) << c.tag;
    EXPECT_EQ(c.member, sheet->member()) << c.tag;
    EXPECT_EQ(c.new_tag, sheet->new_tag()) << c.tag;
    EXPECT_EQ("SHARED", sheet->domain()) << c.tag;
  }
}

TEST_F(SheetBinding, OnlyReferencesOfTheSameElementCountAndOtherTasksAreListed) {
  auto second = bound("MOTOR[1]");
  EXPECT_TRUE(second->cross_referenced());
  ASSERT_EQ(1u, second->referring_tables().size());
  // Each pair holds the column first and then the table that refers to the tag.
  EXPECT_EQ("TAGNAME", second->referring_tables()[0].first);
  EXPECT_EQ("ALMDEF", second->referring_tables()[0].second);

  // MOTOR is completed to MOTOR[0], so the reference to MOTOR[1] seen above must not count for it.
  auto first = bound("MOTOR");
  EXPECT_FALSE(first->cross_referenced());
  EXPECT_TRUE(first->referring_tables().empty());
  EXPECT_FALSE(first->any_record());
}

TEST_F(SheetBinding, TheOwnersColumnsOfTheAlarmScalingAndLoggingTablesMarkTheirPages) {
  // FLOW has a row in the alarm and scaling tables but none in the logging one, so each page has
  // to be marked on its own account.
  auto flow = bound("FLOW");
  EXPECT_TRUE(flow->pages().alarms->has_record());
  EXPECT_TRUE(flow->scaling_has_record());
  EXPECT_FALSE(flow->logging_has_record());
  // The trend task's name is kept cut to the table's 8 characters.
  auto setpoint = bound("SETPOINT");
  EXPECT_TRUE(setpoint->logging_has_record());
  EXPECT_FALSE(setpoint->pages().alarms->has_record() || setpoint->scaling_has_record());

  // PUMP1 only acknowledges an alarm of another tag: referenced, but no page of its own.
  auto pump = bound("PUMP1");
  EXPECT_TRUE(pump->cross_referenced());
  // A reference from another tag's row makes the tag cross referenced without giving it a record.
  EXPECT_FALSE(pump->any_record());
  ASSERT_EQ(1u, pump->referring_tables().size());
  EXPECT_EQ("TRIGGER", pump->referring_tables()[0].first);
  EXPECT_EQ("LOGDEF", pump->referring_tables()[0].second);
}

TEST_F(SheetBinding, DomainTypeAndMemberChooseTheTabs) {
  struct Case {
    const char *tag;
    const char *domain, *type;  // set after binding, as the General page does
    const char *tabs;
  } cases[] = {
      {"MOTOR", nullptr, nullptr, "General Page|IDS_STATIC_XREF|Alarm Groups|Alarms|Logging|I/O"},
      {"FLOW", nullptr, nullptr, "General Page|IDS_STATIC_XREF|Alarm Groups|Alarms|Scaling/DeadBanding|Logging|I/O"},
      {"PUMP1", nullptr, "ANALOG", "General Page|IDS_STATIC_XREF|Alarm Groups|Alarms|Scaling/Deadbanding|Logging|I/O"},
      {"PUMP1", nullptr, "MAILBOX", "General Page|IDS_STATIC_XREF"},
      {"OPERATOR", nullptr, nullptr, "General Page|IDS_STATIC_XREF"},
      {"TANK.LEVEL", nullptr, nullptr, "General Page|IDS_STATIC_XREF"},
      {"NOSUCH", "USER", "MESSAGE", "General Page|IDS_STATIC_XREF"},
      {"NOSUCH", nullptr, "MESSAGE", "General Page|IDS_STATIC_XREF|Alarm Groups|Alarms|I/O"},
  };
  for (const Case &c : cases) {
    auto sheet = bound(c.tag);
    if (c.domain != nullptr) sheet->SetDomain(c.domain);
    if (c.type != nullptr) sheet->SetType(c.type);
    // The tabs are chosen here, so domain and type must be set before this call.
    sheet->OnInitDialog();
    EXPECT_EQ(c.tabs, joined_tabs(*sheet)) << c.tag;
  }
}

TEST_F(SheetBinding, AnUnknownTypeLeavesThePagesAsTheyWere) {
  auto sheet = bound("MOTOR");
  sheet->OnInitDialog();
  // COUNTER is not a type the sheet knows, so the rebuild keeps the tabs of DIGITAL. The MAILBOX
  // that follows shows that a rebuild does change them when the type is known.
  sheet->SetType("COUNTER");
  sheet->RebuildPages();
  EXPECT_EQ("General Page|IDS_STATIC_XREF|Alarm Groups|Alarms|Logging|I/O", joined_tabs(*sheet));
  sheet->SetType("MAILBOX");
  sheet->RebuildPages();
  EXPECT_EQ("General Page|IDS_STATIC_XREF", joined_tabs(*sheet));
}

TEST_F(SheetBinding, ANestedSheetKeepsItsGeneralPageAlone) {
  // Set on the editor before the sheet is bound, so the sheet is nested from the start.
  editor_->SetNested(1);
  auto sheet = bound("MOTOR");
  sheet->OnInitDialog();
  EXPECT_EQ("General Page", joined_tabs(*sheet));
}

TEST_F(SheetBinding, AHostedTagNeverShowsAlarmGroupsOrCrossReferences) {
  auto sheet = std::make_unique<CTagSheet>("Tag Editor", 0, 0);
  sheet->SetHostedTagObject(*editor_, install(), app(), "MOTOR");
  // The type is set before the dialog starts, and ANALOG is what brings in the scaling tab that
  // MOTOR lacks as a DIGITAL tag.
  sheet->SetType("ANALOG");
  sheet->OnInitDialog();
  EXPECT_EQ("General Page|Alarms|Scaling/Deadbanding|Logging|I/O", joined_tabs(*sheet));
  EXPECT_TRUE(sheet->hosted_tag());
  EXPECT_EQ("MOTOR", sheet->tag_name());
}

}  // namespace
}  // namespace tageditor
