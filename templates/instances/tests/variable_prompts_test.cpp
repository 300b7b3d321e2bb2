// Before instances are generated: the destination check, and the prompts for variable values
// on the template's property page and in the generic dialog.
#include <fstream>

#include "com/array.h"
#include "com/prompt.h"
#include "instance_services_fixture.h"
#include "promptforms/frmHTMLDialog.h"
#include "settings/settings.h"

namespace instancetest {
namespace {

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
    com::Array array(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(names.size())}});
    for (int32_t i = 1; i <= static_cast<int32_t>(names.size()); ++i) {
      array.set({1, i}, com::Variant(names[i - 1]));
      array.set({2, i}, com::Variant(tank_template_->FindVariable(names[i - 1])->get_Presentation()->get_TextForm()));
    }
    return com::Variant(std::move(array));
  }
  std::string copy_value(const std::string &name) const {
    com::Ptr<qv::I_AOTVariable> copy = tank_->get_Variables()->get_Item(com::Variant("{" + name + "}"));
    return copy ? copy->get_Value() : "<no copy>";
  }
  static std::string form(const std::string &name, const std::vector<std::string> &variables) {
    std::string question = "form " + name;
    for (const std::string &variable : variables) question += " AOHTML_" + variable + "=\"\"";
    return question;
  }
  void property_page() const { std::ofstream(app_ + "/APPOBJ/Tank.htm") << "<html></html>"; }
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
  server_->put_SilentMode(true);
  try {
    server_->CheckDestinationQvapp(plain);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 999);
    EXPECT_EQ(error.source(), "CheckDestinationQvapp");
    EXPECT_EQ(error.description(), "Application " + plain + " Not Found");
  }
  std::ofstream(plain + "/QVAPP.ID") << "";
  EXPECT_TRUE(server_->CheckDestinationQvapp(plain));
}

TEST_F(VariablePrompts, TheGeneratorsBaseIsTheHostsClientDirectory) {
  std::vector<std::string> pages;
  for (const char *install : {"C:\\QV\\", "C:\\QV"}) {
    set_install_dir(install);
    EXPECT_EQ(server_->HostClientDirectory(), "C:\\QV\\Client\\Config Workbench") << install;
    answer({"form frmHTMLDialog 0"});
    com::Variant asked = prompts({"Tank"});
    bool cancelled = false;
    server_->ShowPromptDialog(asked, cancelled);
    EXPECT_TRUE(cancelled);
    pages.push_back(templatelib::frmHTMLDialog::instance().page());
  }
  EXPECT_EQ(pages[0], pages[1]);
  EXPECT_NE(pages[0].find("<base href=\"file:///QV/Client/Config%20Workbench/\">"), std::string::npos) << pages[0];
}

TEST_F(VariablePrompts, NothingToPromptForShowsNothing) {
  com::Variant none = prompts({});
  bool cancelled = true;
  EXPECT_TRUE(server_->ShowPromptDialog(none, cancelled).is_empty());
  EXPECT_TRUE(cancelled);
  bool page_cancelled = true;
  EXPECT_TRUE(server_->PromptForVariableValues(none, tank_, page_cancelled));
  EXPECT_FALSE(page_cancelled);
  EXPECT_EQ(questions(), std::vector<std::string>{});
}

TEST_F(VariablePrompts, TheDialogsAnswersGoToTheNodesCopies) {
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
  EXPECT_FALSE(page_cancelled);
}

TEST_F(VariablePrompts, ThePropertyPageComesFirst) {
  property_page();
  answer({"form frmWebPage 1 AOHTML_Tank=T1 AOHTML_Size=20"});
  com::Variant asked = prompts({"Tank", "Size"});
  bool page_cancelled = true;
  EXPECT_TRUE(server_->PromptForVariableValues(asked, tank_, page_cancelled));
  EXPECT_EQ(questions(), std::vector<std::string>{form("frmWebPage", {})});
  EXPECT_EQ(copy_value("Tank"), "T1");
  EXPECT_EQ(copy_value("Size"), "20");
  EXPECT_EQ(asked.array().ubound(2), 0);

  // What the page leaves is asked in the dialog.
  com::Ptr<templatelib::AOIObject> tank = tank_tree();
  answer({"form frmWebPage 1 AOHTML_Tank=T2", "form frmHTMLDialog 1 AOHTML_Size=30"});
  asked = prompts({"Tank", "Size"});
  EXPECT_TRUE(server_->PromptForVariableValues(asked, tank, page_cancelled));
  EXPECT_EQ(questions(),
            (std::vector<std::string>{form("frmWebPage", {}), form("frmHTMLDialog", {"Size"})}));
  EXPECT_EQ(tank->get_Variables()->get_Item(com::Variant("{Size}"))->get_Value(), "30");

  answer({"form frmWebPage 0"});
  page_cancelled = false;
  asked = prompts({"Tank"});
  EXPECT_FALSE(server_->PromptForVariableValues(asked, tank_tree(), page_cancelled));
  EXPECT_TRUE(page_cancelled);
  EXPECT_EQ(questions(), std::vector<std::string>{form("frmWebPage", {})});
}

}  // namespace
}  // namespace instancetest
