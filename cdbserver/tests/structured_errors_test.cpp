/*
 * Checks the error texts that the server passes around, a lead, then "||", then name=value pairs
 * separated by commas. They are built from a validation failure, extended pair by pair, read back
 * and finally rewritten. The fixture puts a fake in place of the server's control, and a test sets
 * the fake's fields, message and field name before calling the server, so each expected text can
 * be written out in full. Commas inside a value are the recurring concern, because they would
 * otherwise split a pair.
 */
#include <gtest/gtest.h>

#include "com/basic.h"
#include "com/testing/com_environment.h"
#include "fake_control.h"
#include "sessions/cQorv6.h"
#include "sessions/structured_errors.h"

namespace {

using cdbserver::absent_marker;
using cdbserver::testing::FakeControl;
using com::Variant;

class StructuredErrors : public com::testing::ComTest {
 protected:
  StructuredErrors() {
    // The real control is kept so that the destructor can put it back. The members below are
    // already constructed when this body runs.
    real_control_ = server_->CfgControl;
    server_->CfgControl = Variant(control_);
  }
  // Runs before the members are destroyed, so the server has its own control again by the time the
  // fixture lets go of it.
  ~StructuredErrors() override { server_->CfgControl = real_control_; }

  com::Ptr<cdbserver::cQorv6> server_ = com::make<cdbserver::cQorv6>();
  com::Ptr<FakeControl> control_ = com::make<FakeControl>();
  Variant real_control_;
};

TEST_F(StructuredErrors, ValidationFailuresAsText) {
  constexpr int32_t table = FakeControl::table, valerr = FakeControl::valerr;
  control_->fields = {{"TAG", "Tag|Name"}, {"LIMIT", "Limit"}};
  const std::string nothing(absent_marker);
  struct Case {
    const char *what;
    std::string message;
    std::string field_name;
    // 0 means that there is no such handle, and the pairs that depend on it are left out: without
    // a table no TableName, without a validation error no field or message.
    int32_t table, valerr;
    Variant given_name;
    std::string expected;
  } cases[] = {
      {"the message's commas become blanks before the separator and in Msg", "Value, out of range, 5", "NOPE", 0,
       valerr, Variant::missing(),
       "Value  out of range  5||Return Value = -17,FldName=NOPE,FldValue=x,ValFldValue=x,Msg=Value  out of range  5"},
      {"nothing given gives the marker and the status", "", "", 0, 0, Variant::missing(),
       nothing + "||Return Value = -17"},
      {"a field that is not of the table takes no title", "Bad value", "NOPE", table, valerr, Variant("GIVEN"),
       "Bad value||Return Value = -17,FldName=NOPE,FldValue=x,ValFldName=GIVEN,ValFldValue=x,Msg=Bad value,"
       "TableName=ALMDEF,ValTableName=Alarm Definitions"},
      {"and without a given name none", "Bad value", "NOPE", table, valerr, Variant::missing(),
       "Bad value||Return Value = -17,FldName=NOPE,FldValue=x,ValFldValue=x,Msg=Bad value,"
       "TableName=ALMDEF,ValTableName=Alarm Definitions"},
      {"a bar of the title becomes a blank", "Bad value", "TAG", table, valerr, Variant::missing(),
       "Bad value||Return Value = -17,FldName=TAG,FldValue=x,ValFldName=Tag Name,ValFldValue=x,Msg=Bad value,"
       "TableName=ALMDEF,ValTableName=Alarm Definitions"},
  };
  for (const Case &c : cases) {
    control_->message = c.message;
    control_->field_name = c.field_name;
    EXPECT_EQ(c.expected, server_->FormatValidationError(c.table, c.valerr, -17, c.given_name)) << c.what;
  }
  // No handle is given, so the name and the message come from the caller. Here the lead keeps its
  // comma and Msg carries it as %2C, while a comma in the control's own message becomes a blank.
  EXPECT_EQ("Given, kept||Return Value = 0,FldName=F,ValFldName=F,Msg=Given%2C kept",
            server_->FormatValidationError(0, 0, 0, Variant("F"), Variant::missing(), Variant("Given, kept")));
}

TEST_F(StructuredErrors, ValuesWithSeparatorsComeBackThroughTheReader) {
  // "50%2C" already looks like an encoded comma and must come back unchanged, not as "50,". The
  // others cover the separators themselves, a lone percent sign and an empty value.
  for (const char *value : {"A,B", "x=y", "50%2C", "ALARM", "Deadband %", "", "a=b,c=d"}) {
    std::string text = "cqorv6:Test||Return Value = 0";
    server_->AppendErrorPair(text, "FldValue", value);
    Variant items = server_->Strings->ParseErrorText(text);
    EXPECT_EQ(value, server_->Strings->LookupValue(items, "FldValue", Variant::missing())) << text;
    EXPECT_EQ("0", server_->Strings->LookupValue(items, "Return Value", Variant::missing())) << text;
  }
  std::string plain;
  server_->AppendErrorPair(plain, "Msg", "ALARM");
  server_->AppendErrorPair(plain, "Msg", "Deadband %");
  server_->AppendErrorPair(plain, "TagDiff", std::string(absent_marker));
  // A pair is appended with its leading comma even to an empty text, a repeated name is kept
  // twice, and the absent marker adds nothing.
  EXPECT_EQ(",Msg=ALARM,Msg=Deadband %", plain);
}

TEST_F(StructuredErrors, ReformattingRewritesTheNamesItKnows) {
  control_->fields = {{"TAG", "Tag|Name"}};
  const std::string diff = "TYPE\tANALOG<>DIGITAL";
  // Rewriting keeps the pairs it knows and drops others: "Return Value=-28,Application = /apps/x"
  // becomes "Return Value = -28". Encoded values such as A%2CB stay encoded, and a table adds its
  // names at the end.
  struct Case {
    const char *what;
    std::string text;
    int32_t table;
    std::string expected;
  } cases[] = {
      {"a text without the separator stays", "plain, text", FakeControl::table, "plain, text"},
      {"the difference survives", "cqorv6:CreateTag||Return Value = 0,FldName=TAG,FldValue=T1,TagDiff=" + diff, 0,
       "cqorv6:CreateTag||Return Value = 0,FldName=TAG,FldValue=T1,TagDiff=" + diff},
      {"the table gives its names and the field's title",
       "IAppObjWrite:WriteRecord Bad||Return Value = -17,FldName=TAG,ValFldName=TAG,Msg=Bad", FakeControl::table,
       "IAppObjWrite:WriteRecord Bad||Return Value = -17,FldName=TAG,ValFldName=Tag Name,Msg=Bad,"
       "TableName=ALMDEF,ValTableName=Alarm Definitions"},
      {"a missing status is written empty", "lead||FldName=A%2CB", 0, "lead||Return Value = ,FldName=A%2CB"},
      {"the status without blanks is read", "cQorv6:OpenQvapp||Return Value=-28,Application = /apps/x", 0,
       "cQorv6:OpenQvapp||Return Value = -28"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.expected, com::CStr(server_->ReformatErrorDetail(c.text, c.table))) << c.what;
  }
}

// A plain test without the fixture: ErrorAction gets everything through its arguments and needs
// neither the server nor the fake control.
TEST(ErrorAction, AlwaysRaisesAgain) {
  EXPECT_EQ(6, cdbserver::ErrorAction(517, "cqorv6:OpenAC||Return Value = 0", "No AC", "RECORDWRITE", Variant()));
}

}  // namespace
