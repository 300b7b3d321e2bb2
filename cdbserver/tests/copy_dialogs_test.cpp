// What the paste of a deep copy does with its errors, and the logic of its two dialogs without a
// display: their captions, the rows of a tag conflict, the buttons, the scripted answers and the
// dialogs that cannot be made without the resource object.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/registration.h"
#include "com/testing/com_environment.h"
#include "forms/application.h"
#include "interfaces/resource_store.h"
#include "settings/settings.h"
#include "writes/copy_dialogs.h"
#include "writes/deep_copy.h"
#include "writes/field_error_dialog.h"
#include "writes/frmFieldError.h"
#include "writes/frmTagError.h"
#include "writes/tag_error_dialog.h"

namespace {

using com::Variant;
using namespace cdbserver;

// Runs ClassifyCopyError over a table of error numbers with the same description, source and
// place, so that only the number decides the outcome. The message texts and the cutting of the
// source are checked after the table.
TEST(CopyErrors, EachNumberIsSettledAsItsKindSays) {
  struct Case {
    int32_t number;
    int32_t action, kind;
    bool show;
    const char *detail;
  };
  // The rows with action 1 expect the source's part after "||" as detail, the others an empty one.
  // Numbers of one kind can still differ in whether a message is shown: 524 and 530 show it, 525
  // and 531 do not.
  const Case cases[] = {
      {524, 1, 2, true, "Return Value = -17,FldName=T"}, {530, 1, 2, true, "Return Value = -17,FldName=T"},
      {525, 1, 2, false, "Return Value = -17,FldName=T"}, {531, 1, 2, false, "Return Value = -17,FldName=T"},
      {535, 1, 3, false, "Return Value = -17,FldName=T"}, {513, 4, 0, true, ""},
      {523, 4, 0, true, ""},                               {526, 4, 0, true, ""},
      {529, 4, 0, true, ""},                               {532, 4, 0, true, ""},
      {534, 4, 0, true, ""},                               {35601, 3, 0, false, ""},
      {536, 5, 0, true, ""},                               {3021, 5, 0, true, ""},
  };
  for (const Case &c : cases) {
    const CopyErrorInfo info = ClassifyCopyError(c.number, "Bad", "src||Return Value = -17,FldName=T", "RetrieveRelatedContents");
    EXPECT_EQ(c.action, info.Action) << c.number;
    EXPECT_EQ(c.kind, info.Kind) << c.number;
    EXPECT_EQ(c.show, info.ShowMessage) << c.number;
    EXPECT_EQ(c.detail, info.Detail) << c.number;
  }
  EXPECT_EQ("Error  530 : Bad  \r\n Source: src||Return Value = -17,FldName=T  \r\n Trapped in: RetrieveRelatedContents ",
            ClassifyCopyError(530, "Bad", "src||Return Value = -17,FldName=T", "RetrieveRelatedContents").Message);
  // A number outside the known ones, here 7, gives a message with neither the number nor the place
  // where it was trapped.
  EXPECT_EQ("Unknown Error: Bad  \r\n Source: x ", ClassifyCopyError(7, "Bad", "x", "RetrieveRelatedContents").Message);
  // A source without "||" loses its first character.
  EXPECT_EQ("FldName=T", ClassifyCopyError(530, "Bad", "|FldName=T", "RetrieveRelatedContents").Detail);
}

// A resource object that has only some texts, raising 5 for the others, as the store does.
class SomeTexts final : public com::Object<SomeTexts, qv::IResourceStrings> {
 public:
  explicit SomeTexts(std::map<int16_t, std::string> texts) : texts_(std::move(texts)) {}
  // Raising, instead of returning an empty text, is what makes a dialog see a failed lookup and
  // fall back to its design texts.
  std::string getresourcestring(int16_t id) override {
    auto found = texts_.find(id);
    if (found == texts_.end()) throw com::Error(5, "SomeTexts", "No resource text");
    return found->second;
  }

 private:
  std::map<int16_t, std::string> texts_;
};

Variant some_texts(std::map<int16_t, std::string> texts) {
  return Variant(com::make<SomeTexts>(std::move(texts))->dispatch());
}

// A pair array (0 To 2, 0 To n) of the items.
Variant pairs(const std::vector<std::pair<std::string, std::string>> &items) {
  PackedItems packed;
  for (const auto &[name, value] : items) packed.Add(name, value);
  return packed.Pairs();
}

// Runs the dialogs with no display, so a form is never waiting for a user: tests press its
// controls directly, or a script answers.
class CopyDialogs : public com::testing::ComTest {
 protected:
  void SetUp() override {
    // With a display left in the environment, the unanswered dialog of the scripted test would not
    // fall back to Cancel.
    for (const char *display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(display);
  }
  // Made after the base class is constructed and before SetUp. The dialog logic gets it as an
  // argument, while the forms look up the resource object themselves.
  Variant store_ = com::CreateObject("Lumitext.Default");
};

TEST_F(CopyDialogs, CaptionsComeFromTheStoreAndFromTheFirstFailedLookupOnFromTheDesign) {
  const FieldErrorDialog field(store_);
  EXPECT_EQ("Invalid Field Value", field.captions().form);
  EXPECT_EQ("OK", field.captions().ok);
  EXPECT_EQ("Cancel", field.captions().cancel);
  const TagErrorDialog tag(store_);
  EXPECT_EQ("Tag Definition Conflict", tag.captions().form);
  EXPECT_EQ("Always Change", tag.captions().buttons[tag_error_always_change]);
  EXPECT_EQ("The tag differs from its existing definition:", tag.label());

  // Without 1014 the OK button and everything after it keep the design texts.
  const FieldErrorDialog partly(some_texts({{1038, "Own"}, {1015, "Stop"}}));
  // 1038 is found and 1014 is not, which ends the lookups: the text "Stop" of 1015 is there, yet
  // the button keeps "Cancel".
  EXPECT_EQ("Own", partly.captions().form);
  EXPECT_EQ("&OK", partly.captions().ok);
  EXPECT_EQ("Cancel", partly.captions().cancel);
  // The tag dialog looks up its caption, then buttons 0, 4, 3, 2, 1 and the label.
  const TagErrorDialog tag_partly(some_texts({{1059, "T"}, {1060, "C"}, {1061, "A"}, {1063, "K2"}, {1065, "L"}}));
  // The array is indexed by button number, not by lookup order. Buttons 0 and 4 get "C" and "A",
  // then the lookup for button 3 fails, so 3, 2 and 1 keep the design texts although "K2" is
  // available for button 2. The label stays as designed for the same reason, despite "L".
  const std::array<std::string, 5> expected{"C", "Keep Existing", "Always Keep Existing", "Change to Proposed", "A"};
  EXPECT_EQ("T", tag_partly.captions().form);
  EXPECT_EQ(expected, tag_partly.captions().buttons);
  EXPECT_EQ("Tag differs from existing Tag Definition :", tag_partly.label());
}

TEST_F(CopyDialogs, TheGridShowsEachDifferenceAndTheLabelTheTagAndItsField) {
  using Rows = std::vector<TagErrorDialog::GridRow>;
  const TagErrorDialog::GridRow headings{"Attribute", "Existing Value", "Proposed Value"};
  struct Case {
    const char *what;
    std::vector<std::pair<std::string, std::string>> items;
    Rows rows;
    const char *label;
  };
  // A value becomes a row only if it contains "<>", and it is split at the first one: "x<>y<>z"
  // gives "x" and "y<>z". The name "myfldvalueFldName" contains both words and counts as the
  // value, because that test comes first. A tag name that is not given leaves two spaces in the
  // label.
  const Case cases[] = {
      {"a conflict as the copy gives it",
       {{"Return Value", "0"}, {"FldName", "OWNER"}, {"FldValue", "VALVE1"}, {"TAGTYPE", "DIGITAL<>ANALOG"},
        {"TAGDESCR", "a, b<>"}, {"TAGDIMEN", "<>4"}},
       {headings, {"TAGTYPE", "DIGITAL", "ANALOG"}, {"TAGDESCR", "a, b", ""}, {"TAGDIMEN", "", "4"}},
       "Tag VALVE1 of field OWNER differs from its existing definition:"},
      {"names tested by their words in any case, the first test winning",
       {{"myfldvalueFldName", "T1"}, {"xFLDNAME", "F1"}, {"A", "x<>y<>z"}},
       {headings, {"A", "x", "y<>z"}},
       "Tag T1 of field F1 differs from its existing definition:"},
      {"no difference", {{"FldName", "F"}, {"TAGTYPE", "ANALOG"}}, {headings}, "Tag  of field F differs from its existing definition:"},
      {"an empty array", {}, {headings}, "The tag differs from its existing definition:"},
  };
  for (const Case &c : cases) {
    // A new dialog for each case keeps the rows and label of one case out of the next.
    TagErrorDialog dialog(store_);
    dialog.SetTagFields(pairs(c.items));
    EXPECT_EQ(c.rows, dialog.grid()) << c.what;
    EXPECT_EQ(c.label, dialog.label()) << c.what;
  }
  // Three columns of 2355 take 7065 of the grid's 7215, which leaves 150 over.
  EXPECT_EQ(2355, TagErrorDialog::ColumnWidth(7215));
}

TEST_F(CopyDialogs, AConflictsDetailGivesOnePairPerDifference) {
  // As the tag write builds it: each "=" of the difference a TAB, the whole escaped as a value.
  PackedItems difference;
  difference.Add("TAGTYPE", "DIGITAL<>ANALOG");
  // The value holds "=" and ",", the two separators of the detail text, to show that both survive
  // the packing and come back unchanged.
  difference.Add("TAGDESCR", "a=b, c<>d");
  com::Ptr<qv::IStringProcessing> strings = com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing");
  const std::string tag_diff = strings->ReplaceAll(difference.Text(*strings), "=", "\t");
  // The escaping keeps the whole difference a single value of TagDiff. Left bare, its commas would
  // split the detail into further items.
  const std::string detail =
      "Return Value = 0,FldName=OWNER,FldValue=VALVE1,TagDiff=" + strings->Escape(tag_diff, Variant(",="));
  const Variant found = TagConflictPairs(*strings, detail);
  const com::Array &items = found.array();
  std::vector<std::string> listed;
  // Column 0 is unused, so the loop starts at 1; row 1 holds the names and row 2 the values.
  // TagDiff itself is not listed: its differences stand in its place as pairs of their own.
  for (int32_t i = 1; i <= items.ubound(2); ++i) {
    listed.push_back(com::CStr(items.get({1, i})) + "=" + com::CStr(items.get({2, i})));
  }
  EXPECT_EQ((std::vector<std::string>{"Return Value=0", "FldName=OWNER", "FldValue=VALVE1", "TAGTYPE=DIGITAL<>ANALOG",
                                      "TAGDESCR=a=b, c<>d"}),
            listed);
}

TEST_F(CopyDialogs, AButtonIsKeptUntilTheNextAndTheCloseBoxPressesNone) {
  frmTagError &dialog = frmTagError::instance();
  EXPECT_EQ(&dialog, &frmTagError::instance());
  dialog.user_close();
  // Read before the first click of this test, because closing does not reset the button: after a
  // click the close box would report that button, as the 2 below shows.
  EXPECT_EQ(0, com::CLng(dialog.get_ButtonPushed()));
  dialog.cmdNavigation[tag_error_always_keep].user_click();
  EXPECT_EQ(com::VarType::Integer, dialog.get_ButtonPushed().type());
  dialog.user_close();
  EXPECT_EQ(2, com::CLng(dialog.get_ButtonPushed()));

  frmFieldError &field = frmFieldError::instance();
  field.cmdOK.user_click();
  field.user_close();
  EXPECT_EQ(field_error_ok, field.get_ButtonPushed());
}

TEST_F(CopyDialogs, TheTabKeyVisitsTheControlsInTheDesignsOrder) {
  // Lists the controls by the name and index they carry in the design, not by their C++ members,
  // so cmdOK does not appear as such. A negative index marks a control outside a control array and
  // is left out. The form is loaded before its tab order is read.
  auto order = [](forms::Form &form) {
    form.Load();
    std::string names;
    for (forms::Control *control : form.tab_order()) {
      names += control->Name() + (control->Index() >= 0 ? "(" + std::to_string(control->Index()) + ")" : "") + " ";
    }
    return names;
  };
  EXPECT_EQ("txtFValue cmdNavigation(1) cmdNavigation(0) lblFName ", order(frmFieldError::instance()));
  EXPECT_EQ("cmdNavigation(1) cmdNavigation(2) cmdNavigation(3) cmdNavigation(4) cmdNavigation(0) Label1 flxGrid ",
            order(frmTagError::instance()));
}

TEST_F(CopyDialogs, ScriptedAnswersAndTheCancelWhereNobodyAnswers) {
  // Each dialog uses up one line, in this order. The number is the button pressed, and
  // "txtFValue=ABC" is typed into the field before it.
  environment_.write_script({"form frmFieldError 1 txtFValue=ABC", "form frmTagError 4", "form frmTagError 0"});
  EXPECT_EQ("ABC", AskFieldValue("SIZE", "500").value_or("(cancelled)"));
  EXPECT_EQ("SIZE", frmFieldError::instance().lblFName.get_Caption());
  // The log shows the refused value "500" that the dialog offered, before the script replaced it.
  EXPECT_NE(std::string::npos, environment_.log().find("form frmFieldError txtFValue=\"500\"")) << environment_.log();
  EXPECT_EQ(tag_error_always_change, AskTagWrite(pairs({{"TAGTYPE", "A<>B"}})));
  // Asking about a tag leaves the hourglass on, as the copy goes on after the answer. The pointer
  // is shared by the whole process, so the test sets it back at its end.
  EXPECT_EQ(forms::pointer_hourglass, forms::Screen::get_MousePointer());
  EXPECT_EQ(tag_error_cancel, AskTagWrite(pairs({{"TAGTYPE", "A<>B"}})));
  // No script line left and no display: Cancel, though OK was pressed before.
  EXPECT_FALSE(AskFieldValue("SIZE", "500").has_value());
  forms::Screen::put_MousePointer(forms::pointer_default);
}

TEST_F(CopyDialogs, WithoutTheResourceObjectADialogIsNotMadeAndSaysWhy) {
  settings::Changes changes;
  for (const char *progid : {"Lumitext.Default", "Lumitext.Default409"}) changes.remove_key(com::classes_key(progid));
  // Without this stop the form could still find its texts, and the test would say nothing about a
  // missing resource object.
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  try {
    // A form of its own, not instance(), which may return one already made by an earlier test
    // while the object was still registered.
    frmTagError made;
    ADD_FAILURE() << "made without its texts";
  } catch (const com::Error &error) {
    EXPECT_EQ(999, error.number());
    EXPECT_EQ("frmTagError:Initialize", error.source());
    EXPECT_EQ("Error creating object Lumitext.Default", error.description());
  }
  // The failure is reported twice: as the error caught above and as a message box that joins its
  // source and description.
  EXPECT_NE(std::string::npos,
            environment_.log().find("msgbox \"frmTagError:Initialize - Error creating object Lumitext.Default\" style=48"))
      << environment_.log();
}

}  // namespace
