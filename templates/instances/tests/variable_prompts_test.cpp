// Before instances are generated: the destination check, and the prompts for variable values
// on the template's property page and in the generic dialog.
#include <fstream>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/prompt.h"
#include "instance_services_fixture.h"
#include "promptforms/frmHTMLDialog.h"
#include "settings/settings.h"

namespace instancetest {
namespace {

// Gives the node's template the variables Tank and Size with the IDs "{Tank}" and "{Size}". The
// tests build a prompt array from them, script the answers of the forms and read the values that
// reach the node's copies.
class VariablePrompts : public InstanceServicesTest {
 protected:
  VariablePrompts() {
    tank_template_->put_Qvapp(app_);
    for (const char *name : {"Tank", "Size"}) {
      tank_template_->get_Variables()->Add(name, com::Variant(std::string("{") + name + "}"), com::Variant::missing(),
                                           nullptr, nullptr, "");
    }
  }

  // The prompt array of the template's variables of those names.
  com::Variant prompts(const std::vector<std::string> &names) const {
    // Row 0 and column 0 are unused. Column i holds the name in row 1 and the presentation's text
    // in row 2, so two names give the bounds 0 to 2 both ways. With no names the upper bound is 0,
    // which means nothing to prompt for.
    com::Array array(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(names.size())}});
    for (int32_t i = 1; i <= static_cast<int32_t>(names.size()); ++i) {
      array.set({1, i}, com::Variant(names[i - 1]));
      // The lookup is dereferenced unchecked, so each name has to be a variable of the template
      // already.
      array.set({2, i}, com::Variant(tank_template_->FindVariable(names[i - 1])->get_Presentation()->get_TextForm()));
    }
    return com::Variant(std::move(array));
  }
  std::string copy_value(const std::string &name) const {
    com::Ptr<qv::I_AOTVariable> copy = tank_->get_Variables()->get_Item(com::Variant("{" + name + "}"));
    return copy ? copy->get_Value() : "<no copy>";
  }
  // Gives the recorded form with empty fields in the order asked, such as form frmHTMLDialog
  // AOHTML_Tank="" AOHTML_Size="".
  static std::string form(const std::string &name, const std::vector<std::string> &variables) {
    std::string question = "form " + name;
    for (const std::string &variable : variables) question += " AOHTML_" + variable + "=\"\"";
    return question;
  }
  // The template's page, with a field for each of those variables.
  void property_page(const std::vector<std::string> &variables) const {
    // Opening the stream truncates the file, so a second call replaces the page and its fields.
    std::ofstream page(app_ + "/APPOBJ/Tank.htm");
    for (const std::string &variable : variables) page << "<input name=AOHTML_" << variable << ">";
  }
  static std::string page_form(const std::vector<std::string> &variables) {
    return form("frmWebPage", variables) + " (optional)";
  }
  // Returns void because ASSERT_EQ leaves the function with a plain return. A failure here
  // therefore ends the helper and not the test that called it.
  static void set_install_dir(const std::string &directory) {
    settings::Changes changes;
    changes.set_value(templatelib::product_key, "InstallDir", directory);
    ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  }
};

TEST_F(VariablePrompts, TheDestinationMustHoldTheApplicationMarker) {
  const std::string plain = dir_ / "plain";
  std::filesystem::create_directories(plain);
  answer({"msgbox 1"});
  EXPECT_FALSE(server_->CheckDestinationQvapp(plain));
  EXPECT_EQ(questions(), std::vector<std::string>{box("Application " + plain + " Not Found",
                                                      com::prompt::ok_only | com::prompt::icon_critical,
                                                      "TemplateLib")});
  // In silent mode the same failure raises error 999 with the text that the box would have shown.
  server_->put_SilentMode(true);
  try {
    server_->CheckDestinationQvapp(plain);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 999);
    EXPECT_EQ(error.source(), "CheckDestinationQvapp");
    EXPECT_EQ(error.description(), "Application " + plain + " Not Found");
  }
  // An empty file is enough: the check depends on the marker being there, not on its content.
  std::ofstream(plain + "/QVAPP.ID") << "";
  EXPECT_TRUE(server_->CheckDestinationQvapp(plain));
}

TEST_F(VariablePrompts, TheGeneratorsBaseIsTheHostsClientDirectory) {
  std::vector<std::string> pages;
  // The install directory may end in a backslash or not; both forms must give one client directory
  // and the same page.
  for (const char *install : {"C:\\QV\\", "C:\\QV"}) {
    set_install_dir(install);
    EXPECT_EQ(server_->HostClientDirectory(), "C:\\QV\\Client\\Config Workbench") << install;
    answer({"form frmHTMLDialog 0"});
    com::Variant asked = prompts({"Tank"});
    bool cancelled = false;
    server_->ShowPromptDialog(asked, cancelled);
    EXPECT_TRUE(cancelled);
    // The form keeps its page after it is cancelled, so the text can be read from the shared
    // instance here.
    pages.push_back(templatelib::frmHTMLDialog::instance().page());
  }
  EXPECT_EQ(pages[0], pages[1]);
  // The drive is dropped, backslashes become slashes and the space becomes %20. The final slash
  // matters, since without it a browser would resolve relative links against the parent directory.
  EXPECT_NE(pages[0].find("<base href=\"file:///QV/Client/Config%20Workbench/\">"), std::string::npos) << pages[0];
}

TEST_F(VariablePrompts, NothingToPromptForShowsNothing) {
  com::Variant none = prompts({});
  bool cancelled = true;
  // The dialog reports an empty prompt list as cancelled with an Empty result.
  // PromptForVariableValues counts the same list as success and sets its own flag to False.
  EXPECT_TRUE(server_->ShowPromptDialog(none, cancelled).is_empty());
  EXPECT_TRUE(cancelled);
  bool page_cancelled = true;
  EXPECT_TRUE(server_->PromptForVariableValues(none, tank_, page_cancelled));
  EXPECT_FALSE(page_cancelled);
  EXPECT_EQ(questions(), std::vector<std::string>{});
}

TEST_F(VariablePrompts, TheDialogsAnswersGoToTheNodesCopies) {
  // AOHTML_Bogus matches no prompt, so it is dropped and the node ends with two copies.
  answer({"form frmHTMLDialog 1 AOHTML_Tank=T1 AOHTML_Size=20 AOHTML_Bogus=x"});
  com::Variant asked = prompts({"Tank", "Size"});
  bool page_cancelled = true;
  EXPECT_TRUE(server_->PromptForVariableValues(asked, tank_, page_cancelled));
  EXPECT_FALSE(page_cancelled);
  EXPECT_EQ(questions(), std::vector<std::string>{form("frmHTMLDialog", {"Tank", "Size"})});
  EXPECT_EQ(copy_value("Tank"), "T1");
  EXPECT_EQ(copy_value("Size"), "20");
  EXPECT_EQ(tank_->get_Variables()->get_Count(), 2);

  answer({"form frmHTMLDialog 0"});
  page_cancelled = true;
  EXPECT_FALSE(server_->PromptForVariableValues(asked, tank_tree(), page_cancelled));
  // The flag speaks of the property page only. Cancelling the generic dialog shows in the False
  // result, while the flag is reset from True to False.
  EXPECT_FALSE(page_cancelled);
}

TEST_F(VariablePrompts, ThePropertyPageComesFirst) {
  property_page({"Tank", "Size"});
  answer({"form frmWebPage 1 AOHTML_Tank=T1 AOHTML_Size=20"});
  com::Variant asked = prompts({"Tank", "Size"});
  bool page_cancelled = true;
  EXPECT_TRUE(server_->PromptForVariableValues(asked, tank_, page_cancelled));
  EXPECT_EQ(questions(), std::vector<std::string>{page_form({"Tank", "Size"})});
  EXPECT_EQ(copy_value("Tank"), "T1");
  EXPECT_EQ(copy_value("Size"), "20");
  // Prompts that the page answered are removed from the caller's array itself. An upper bound of 0
  // leaves nothing for the dialog, so later calls build the array again.
  EXPECT_EQ(asked.array().ubound(2), 0);

  // What the page leaves is asked in the dialog.
  property_page({"Tank"});
  com::Ptr<templatelib::AOIObject> tank = tank_tree();
  // The page has a field for Tank alone, so Size stays in the array and is asked for in the dialog
  // afterwards.
  answer({"form frmWebPage 1 AOHTML_Tank=T2", "form frmHTMLDialog 1 AOHTML_Size=30"});
  asked = prompts({"Tank", "Size"});
  EXPECT_TRUE(server_->PromptForVariableValues(asked, tank, page_cancelled));
  EXPECT_EQ(questions(),
            (std::vector<std::string>{page_form({"Tank"}), form("frmHTMLDialog", {"Size"})}));
  EXPECT_EQ(tank->get_Variables()->get_Item(com::Variant("{Size}"))->get_Value(), "30");

  answer({"form frmWebPage 0"});
  page_cancelled = false;
  asked = prompts({"Tank"});
  // Cancelling the page ends the prompting: the result is False, the flag is True and no dialog
  // follows.
  EXPECT_FALSE(server_->PromptForVariableValues(asked, tank_tree(), page_cancelled));
  EXPECT_TRUE(page_cancelled);
  EXPECT_EQ(questions(), std::vector<std::string>{page_form({"Tank"})});
}

// The prompt forms with their HTML controls: the generator's page in the dialog, the author's
// page with its own buttons and a script that is never run.
TEST_F(VariablePrompts, TheFormsPagesAnswerWhatTheScriptSetsOnThem) {
  com::Ptr<qv::ITemplatePresentation> alarm = com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation");
  alarm->put_Kind(3);
  // The form answers TRUE or FALSE for this field, and the list supplies the text that is
  // returned: TRUE becomes the second item, "On".
  alarm->put_ListText("Off,On");
  com::Array asked(com::VarType::Variant, {{0, 2}, {0, 2}});
  asked.set({1, 1}, com::Variant("Tag"));
  // With an empty presentation text the answer "T7" comes back as it was entered.
  asked.set({2, 1}, com::Variant(""));
  asked.set({1, 2}, com::Variant("Alarm"));
  asked.set({2, 2}, com::Variant(alarm->get_TextForm()));
  com::Variant dialog_prompts(std::move(asked));
  answer({"form frmHTMLDialog 1 AOHTML_Tag=T7 AOHTML_Alarm=TRUE"});
  bool cancelled = true;
  com::Variant answers = server_->ShowPromptDialog(dialog_prompts, cancelled);
  EXPECT_FALSE(cancelled);
  ASSERT_EQ(answers.array().ubound(2), 2);
  EXPECT_EQ(com::CStr(answers.array().get({2, 1})), "T7");
  EXPECT_EQ(com::CStr(answers.array().get({1, 2})), "Alarm");
  EXPECT_EQ(com::CStr(answers.array().get({2, 2})), "On");

  // Size is already there from the fixture. These two must be added before prompts looks them up
  // by name.
  for (const char *name : {"Tag", "Mode"}) {
    tank_template_->get_Variables()->Add(name, com::Variant(std::string("{") + name + "}"), com::Variant::missing(),
                                         nullptr, nullptr, "");
  }
  // The script would set Mode to "manual". As it is not run, the select keeps its first option,
  // "auto", and that is the value expected below.
  std::ofstream(app_ + "/APPOBJ/Tank.htm")
      << "<html><head><script>document.forms[0].AOHTML_Mode.value = 'manual';</script></head><body><form>"
         "Size <input name=AOHTML_Size value=10> Mode <select name=AOHTML_Mode><option>auto<option>manual</select>"
         "<input type=button name=OK value=OK><input type=button name=Cancel value=Cancel></form></body></html>";
  // Only Size is answered, replacing the page's 10 with 20. Mode is left alone, and its value on
  // the page still goes to the node's copy.
  answer({"form frmWebPage 1 AOHTML_Size=20"});
  com::Variant page_prompts = prompts({"Tag", "Size", "Mode"});
  com::Ptr<templatelib::AOIObject> tank = tank_tree();
  bool page_cancelled = false;
  EXPECT_TRUE(server_->ShowPropertyPage(page_prompts, tank, page_cancelled));
  EXPECT_FALSE(page_cancelled);
  EXPECT_EQ(tank->get_Variables()->get_Item(com::Variant("{Size}"))->get_Value(), "20");
  EXPECT_EQ(tank->get_Variables()->get_Item(com::Variant("{Mode}"))->get_Value(), "auto");
  // The page has no field for Tag, so that prompt alone remains, in column 1, for the generic
  // dialog to ask.
  ASSERT_EQ(page_prompts.array().ubound(2), 1);
  EXPECT_EQ(com::CStr(page_prompts.array().get({1, 1})), "Tag");
}

}  // namespace
}  // namespace instancetest
