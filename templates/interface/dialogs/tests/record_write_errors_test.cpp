// What a refused record write does, without a display: a tag conflict put to the tag attribute
// dialog (scripted, or a stand-in) with its answer handed back for the retry, and any other
// refusal shown with the table, field and value it names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/create.h"
#include "dialogs/frmTagAttributes.h"
#include "model/AOObjectServer.h"
#include "no_display.h"

namespace templatelib {
namespace {

// A tag conflict as the database server raises it: the difference's "=" sent as tabs, the
// items of the difference escaped once more as the value of TagDiff.
const std::string conflict =
    "IAppObjWrite:WriteRecord||Return Value = 0,FldName=ACKTAG,FldValue=T1,"
    "TagDiff=TAGTYPE\tANALOG<>DIGITAL%2CTAGDESCR\ta%252Cb<>c";

// Gives each test a server of its own and a settings array that refers to mode_ and rules_, so an
// answer written through the references can be read from these two fields. The dialog is answered
// by script lines, and message boxes are read back from the prompt log.
class RecordWriteErrors : public forms::testing::NoDisplayTest {
 protected:
  // The elements are made references to the fixture's variables, as a caller's array may hold
  // them; the handler must then assign through them and not replace the elements.
  RecordWriteErrors() {
    *settings_.array().ref({0}).ref_variable() = com::Variant::ref(mode_);
    *settings_.array().ref({1}).ref_variable() = com::Variant::ref(rules_);
  }
  int32_t handle(int32_t number, const std::string &source, const std::string &description = "Desc") {
    return server_->HandleRecordWriteError(number, description, source, "RECORDWRITE", settings_);
  }
  // The lines of the prompt log from the question on, without the process's name before it.
  std::string asked() const {
    // Keeps what stands between "]: " and " -> " of each entry, so the logged answer is left out;
    // the 3 skips the length of "]: ".
    std::string log = environment_.log(), questions;
    for (size_t at = log.find("]: "); at != std::string::npos; at = log.find("]: ", at + 1)) {
      questions += log.substr(at + 3, log.find(" -> ", at) - at - 3) + "\n";
    }
    return questions;
  }

  com::Ptr<AOObjectServer> server_ = com::make<AOObjectServer>();
  int32_t mode_ = 0, rules_ = 0;
  // Element 0 takes the button and element 1 the rule bits.
  com::Variant settings_{com::Array(com::VarType::Variant, {{0, 1}})};
};

// A Field line brings its Value line even when the value is empty, while a missing message, table
// or field leaves its own line out. Items that the handler does not look for, such as Return
// Value, are not shown.
TEST_F(RecordWriteErrors, ARefusalOtherThanATagConflictIsShownWithWhatItNames) {
  struct Case {
    int32_t number;
    // The line breaks in box are written as backslash escapes, the form they have in the prompt
    // log.
    std::string source, box;
  } cases[] = {
      {517, "IAppObjWrite:WriteRecord||Return Value = -17,ValTableName=ALMGRP,ValFldName=GROUP,ValFldValue=x",
       "Desc\\r\\n\\r\\nTable: ALMGRP\\r\\nField: GROUP\\r\\nValue: x"},
      {517, "IAppObjWrite:WriteRecord||Return Value = -17,msg=Too long,ValTableName=ALMGRP,ValFldName=GROUP,"
            "ValFldValue=a%2Cb",
       "Desc\\r\\nToo long\\r\\n\\r\\nTable: ALMGRP\\r\\nField: GROUP\\r\\nValue: a,b"},
      {517, "IAppObjWrite:WriteRecord||Return Value = -17,ValFldName=GROUP", "Desc\\r\\nField: GROUP\\r\\nValue: "},
      {999, "no separator and no items", "Desc"},
      {999, "", "Desc"},
  };
  for (const Case &c : cases) {
    // The log is removed for each case, so that asked() returns the one question of that case.
    environment_.write_script({});
    std::remove(environment_.prompt_log().c_str());
    EXPECT_EQ(4, handle(c.number, c.source)) << c.source;
    EXPECT_EQ("msgbox \"" + c.box + "\" style=16 title=\"TemplateLib\"\n", asked()) << c.source;
  }
  // Such a refusal leaves the tag settings as they were.
  EXPECT_EQ(0, mode_);
  EXPECT_EQ(0, rules_);
}

// Without "||" the reading starts at the second character, so "Msg" turns into "sg" and is not
// found. Only the first "||" separates; a later one stays in the value. Names match in any case,
// and the spaces around them do not count.
TEST_F(RecordWriteErrors, TheDetailItemsAreThoseAfterTheSeparatorOrFromTheSecondCharacter) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"x||Msg=m,ValFldName=F,ValFldValue=V,ValTableName=T", "m|F|V|T"},
      {"Msg=m,ValTableName=T", "|||T"},  // the first character is not read
      {"xMsg=m,ValTableName=T", "m|||T"},
      {"a||b=1, VALTABLENAME = T ||c", "|||T ||c"},
      {"", "|||"},
  };
  for (const Case &c : cases) {
    std::string message, field, value, table;
    server_->ParseErrorDetailText(c.text, message, field, value, table);
    EXPECT_EQ(c.expected, message + "|" + field + "|" + value + "|" + table) << c.text;
  }
}

TEST_F(RecordWriteErrors, ATagConflictAsksTheDialogAndHandsItsAnswerBack) {
  struct Case {
    const char *line;
    int32_t result, mode, rules;
  } cases[] = {
      {"form frmTagAttributes 2", 2, 2, 1495},
      {"form frmTagAttributes 1", 2, 1, 1495},
      {"form frmTagAttributes 2 chkRule(0)=0", 2, 2, 1494},
      {"form frmTagAttributes 0", 4, -1, -1},
  };
  std::vector<std::string> script;
  for (const Case &c : cases) script.emplace_back(c.line);
  // Each showing of the dialog uses up one line, so the script has to follow the order of the
  // cases.
  environment_.write_script(script);
  for (const Case &c : cases) {
    // The handler writes neither value as -1 here, so a -1 that remains shows that Cancel wrote
    // nothing.
    mode_ = rules_ = -1;
    EXPECT_EQ(c.result, handle(535, conflict)) << c.line;
    EXPECT_EQ(c.mode, mode_) << c.line;
    EXPECT_EQ(c.rules, rules_) << c.line;
  }
  // The handler used this same form, which is only hidden after an answer and still holds the last
  // conflict.
  frmTagAttributes &dialog = tag_attributes_form();
  EXPECT_EQ("Tag  T1  differs from the existing tag definition:", dialog.Label1.get_Caption());
  ASSERT_EQ(3, dialog.flxGrid.get_Rows());
  EXPECT_EQ("TAGTYPE|ANALOG|DIGITAL", dialog.flxGrid.TextMatrix(1, 0) + "|" + dialog.flxGrid.TextMatrix(1, 1) + "|" +
                                          dialog.flxGrid.TextMatrix(1, 2));
  // The comma was escaped twice: reading TagDiff turns "a%252Cb" into "a%2Cb", and the dialog's
  // own split then gives "a,b".
  EXPECT_EQ("TAGDESCR|a,b|c", dialog.flxGrid.TextMatrix(2, 0) + "|" + dialog.flxGrid.TextMatrix(2, 1) + "|" +
                                  dialog.flxGrid.TextMatrix(2, 2));
  // Without the box for all tags, the answer goes into the caller's settings alone.
  EXPECT_EQ(0, server_->TagEdit);
  EXPECT_EQ(0, server_->AttributeModFlags);
}

TEST_F(RecordWriteErrors, ApplyToAllMakesTheAnswerTheServersForTheRestOfTheOperation) {
  environment_.write_script({"form frmTagAttributes 2 chkApplyAll=1", "form frmTagAttributes 1"});
  EXPECT_EQ(2, handle(535, conflict));
  EXPECT_EQ(2, server_->TagEdit);
  EXPECT_EQ(1495, server_->AttributeModFlags);
  EXPECT_FALSE(server_->TagSettingsSetByClient);
  // Values in the array, not references, are written in it.
  com::Variant values{com::Array(com::VarType::Variant, {{0, 1}})};
  // Uses the second script line, Keep, hence the 1. The rules are the default again because
  // activation resets the boxes.
  EXPECT_EQ(2, server_->HandleRecordWriteError(535, "Desc", conflict, "RECORDWRITE", values));
  EXPECT_EQ(1, com::CLng(values.array().get({0})));
  EXPECT_EQ(1495, com::CLng(values.array().get({1})));
}

TEST_F(RecordWriteErrors, AConflictWithoutTheTagsNameOrAnAnswerGivesUpAndAnotherAnswerGivesZero) {
  environment_.write_script({});
  EXPECT_EQ(4, handle(535, "IAppObjWrite:WriteRecord||Return Value = 0,TagDiff=TAGTYPE\tA<>B"));
  // The empty log shows that the handler gave up before it showed a dialog, as the source has no
  // FldValue.
  EXPECT_EQ("", environment_.log());
  EXPECT_EQ(4, handle(535, conflict));  // neither display nor script: Cancel
  EXPECT_EQ(0, mode_);

  // Answers 3, the index of the expand button, which is neither Cancel, Keep nor Change. The
  // handler returns 0 before it reads the rules or the choice for all tags, so neither the 1495
  // nor the true may reach the settings or the server.
  struct StandIn final : TagAttributesDialog {
    void SetTagDefinition(const std::string &tag, const std::string &difference) override {
      shown = tag + " " + difference;
    }
    void ShowModal() override {}
    com::Variant get_ButtonPushed() const override { return com::Variant(int16_t{3}); }
    com::Variant get_AttributeModRules() const override { return com::Variant(1495); }
    bool get_ApplyToAll() const override { return true; }
    std::string shown;
  } stand_in;
  server_->TagDialog = &stand_in;
  // The item name is in lower case because both the first check and the lookup ignore case. The
  // tab reaches the dialog as "=".
  EXPECT_EQ(0, handle(535, "x||Return Value = 0,fldvalue=T9,TagDiff=TAGDIM\t1<>2"));
  EXPECT_EQ("T9 TAGDIM=1<>2", stand_in.shown);
  EXPECT_EQ(0, mode_);
  EXPECT_EQ(0, server_->TagEdit);
}

}  // namespace
}  // namespace templatelib
