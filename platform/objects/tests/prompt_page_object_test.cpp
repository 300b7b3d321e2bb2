/*
 * Checks the prompt page built by the COM object for a template's variables. The prompts helper
 * packs names and presentations into the two-dimensional array the object takes. BuildPromptPage
 * returns the HTML and fills a list with the names of the input fields through its last argument,
 * so the tests compare both. The calls go through the interface pointer, and once late-bound.
 */
#include <gtest/gtest.h>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "interfaces/string_processing.h"
#include "interfaces/template_data.h"

namespace {

class PromptPageObject : public com::testing::ComTest {
 protected:
  // A prompt array (0 To 2, 0 To n) of the variables' names and presentation text forms.
  struct Prompt {
    std::string name;
    int32_t kind;
    std::string prompt, list;
  };
  // Row 1 holds the names and row 2 the text forms, with one column per variable counted from 1.
  // Row 0 and column 0 stay empty, so two variables need columns 0 to 2.
  com::Variant prompts(const std::vector<Prompt> &variables) {
    com::Array array(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(variables.size())}});
    for (size_t i = 0; i < variables.size(); ++i) {
      // The text form is taken from a real presentation object, which keeps its layout out of
      // these tests.
      auto presentation = com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation");
      presentation->put_Kind(variables[i].kind);
      presentation->put_PromptText(variables[i].prompt);
      presentation->put_ListText(variables[i].list);
      array.set({1, static_cast<int32_t>(i + 1)}, com::Variant(variables[i].name));
      array.set({2, static_cast<int32_t>(i + 1)}, com::Variant(presentation->get_TextForm()));
    }
    return com::Variant(std::move(array));
  }

  com::Ptr<qv::IHTMLGenerate> generator_ = com::create<qv::IHTMLGenerate>("QorvLibrary.QorvHTMLGenerate");
};

// The element list is read late-bound and counts from 1; its order is kept so that tests can
// compare it with the order of the variables.
std::vector<std::string> names_of(const com::Variant &elements) {
  std::vector<std::string> names;
  int32_t count = com::CLng(com::get(elements, "Count"));
  for (int32_t i = 1; i <= count; ++i) names.push_back(com::CStr(com::call(elements, "Item", i)));
  return names;
}

TEST_F(PromptPageObject, FieldsFollowThePresentationOfEachVariable) {
  com::Variant elements;
  std::string page = generator_->BuildPromptPage(
      "/opt/qv/Client/Config Workbench",
      prompts({{"Tag", 0, "Tag name", ""}, {"Type", 1, "", "Analog,Digital,Text"}, {"Alarm", 3, "Alarm", "Off,On"}}),
      elements);
  // Each field name is the variable's name behind "AOHTML_".
  EXPECT_EQ(names_of(elements), (std::vector<std::string>{"AOHTML_Tag", "AOHTML_Type", "AOHTML_Alarm"}));
  EXPECT_NE(page.find("<input type=\"text\" name=\"AOHTML_Tag\""), std::string::npos) << page;
  EXPECT_NE(page.find("<label for=\"AOHTML_Tag\">Tag name</label>"), std::string::npos);
  EXPECT_NE(page.find("<select name=\"AOHTML_Type\" id=\"AOHTML_Type\"><option value=\"Analog\">Analog</option>"
                      "<option value=\"Digital\">Digital</option><option value=\"Text\">Text</option></select>"),
            std::string::npos);
  // A variable without a prompt text is labelled with its name.
  EXPECT_NE(page.find("<label for=\"AOHTML_Type\">Type</label>"), std::string::npos);
  // A check box takes its two list entries as captions, the first before the box and the second
  // after it.
  EXPECT_NE(page.find("Off <input type=\"checkbox\" name=\"AOHTML_Alarm\" id=\"AOHTML_Alarm\" value=\"True\"> On"),
            std::string::npos);
  // The folder becomes the base of relative links: its blank is written as %20 and a closing slash
  // is added.
  EXPECT_NE(page.find("<base href=\"file:///opt/qv/Client/Config%20Workbench/\">"), std::string::npos);
}

TEST_F(PromptPageObject, AScriptInAPromptIsShownAsText) {
  com::Variant elements;
  std::string page =
      generator_->BuildPromptPage("/opt/qv", prompts({{"Tag", 0, "<script>alert(1)</script>", ""}}), elements);
  // Looking for the bare tag is enough, since the page is expected to hold no script of its own.
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
}

TEST_F(PromptPageObject, NoPromptColumnGivesAPageWithoutFields) {
  com::Variant elements;
  // An array with column 0 alone describes no variables. The result is still a page, and the list
  // is an empty collection that can be asked for its count.
  com::Variant none(com::Array(com::VarType::Variant, {{0, 2}, {0, 0}}));
  std::string page = generator_->BuildPromptPage("/opt/qv", none, elements);
  EXPECT_EQ(page.find("AOHTML_"), std::string::npos);
  EXPECT_EQ(com::CLng(com::get(elements, "Count")), 0);
  // Late-bound, as the library calls it, with the element list by reference.
  com::Variant object(com::CreateObject("QorvLibrary.QorvHTMLGenerate")), list;
  // The list is passed by reference so that the call can store the new collection in the caller's
  // variable.
  com::call(object, "BuildPromptPage", std::string("/opt/qv"),
            prompts({{"Level", 2, "Level", "Low;High"}}), com::Variant::ref(list));
  EXPECT_EQ(names_of(list), std::vector<std::string>{"AOHTML_Level"});
  // A text form that does not read is the presentation object's error 5.
  com::Array bad(com::VarType::Variant, {{0, 2}, {0, 1}});
  // The column has a name but a second row that is no presentation text form, so the failure comes
  // from reading that text.
  bad.set({1, 1}, com::Variant("X"));
  bad.set({2, 1}, com::Variant("no text form"));
  try {
    generator_->BuildPromptPage("/opt/qv", com::Variant(std::move(bad)), elements);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 5);
  }
}

}  // namespace
