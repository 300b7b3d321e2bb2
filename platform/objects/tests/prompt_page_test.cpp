/*
 * Checks the function that writes the prompt page, called directly with PromptField values and
 * without COM. One test compares complete table rows for the presentation kinds, cut from the page
 * by row_of. The others check that template texts are escaped and that a page without variables or
 * folder is still complete.
 */
#include "objects/prompt_page.h"

#include <gtest/gtest.h>

namespace objects {
namespace {

// The page from the first "<tr>" that holds the field on to its "</tr>".
std::string row_of(const std::string &page, const std::string &field) {
  // The search is for the name attribute because the label before it mentions the same field. From
  // there it goes back to the nearest row start and on to the row end, adding 5 for the length of
  // "</tr>". An unknown field gives an empty string, so a comparison fails instead of substr
  // throwing.
  size_t at = page.find("name=\"" + field + "\"");
  if (at == std::string::npos) return {};
  size_t start = page.rfind("<tr>", at);
  return page.substr(start, page.find("</tr>", at) + 5 - start);
}

TEST(PromptPage, OneFieldPerVariableByItsPresentationKind) {
  // The second field has no prompt text and is labelled with its name. Kind 7 is none of the kinds
  // with a form of their own and gets a plain text box.
  std::vector<PromptField> fields{{"Tag", 0, "Tag name"},
                                  {"Kind", 1, "", {"Analog", "Digital", "Text"}},
                                  {"Alarm", 3, "Alarm on", {"Off", "On"}},
                                  {"Other", 7, "Other kind"}};
  std::string page = prompt_page("/opt/qv/Client/Config Workbench", fields);
  EXPECT_EQ(row_of(page, "AOHTML_Tag"),
            "<tr><td><label for=\"AOHTML_Tag\">Tag name</label></td><td><input type=\"text\" name=\"AOHTML_Tag\" "
            "id=\"AOHTML_Tag\" value=\"\" size=\"40\"></td></tr>");
  EXPECT_EQ(row_of(page, "AOHTML_Kind"),
            "<tr><td><label for=\"AOHTML_Kind\">Kind</label></td><td><select name=\"AOHTML_Kind\" id=\"AOHTML_Kind\">"
            "<option value=\"Analog\">Analog</option><option value=\"Digital\">Digital</option>"
            "<option value=\"Text\">Text</option></select></td></tr>");
  EXPECT_EQ(row_of(page, "AOHTML_Alarm"),
            "<tr><td><label for=\"AOHTML_Alarm\">Alarm on</label></td><td>Off <input type=\"checkbox\" "
            "name=\"AOHTML_Alarm\" id=\"AOHTML_Alarm\" value=\"True\"> On</td></tr>");
  EXPECT_NE(row_of(page, "AOHTML_Other").find("type=\"text\""), std::string::npos);
  // The fields in the order of the variables.
  EXPECT_LT(page.find("AOHTML_Tag"), page.find("AOHTML_Kind"));
  EXPECT_LT(page.find("AOHTML_Kind"), page.find("AOHTML_Alarm"));
  EXPECT_LT(page.find("AOHTML_Alarm"), page.find("AOHTML_Other"));
  EXPECT_NE(page.find("<base href=\"file:///opt/qv/Client/Config%20Workbench/\">"), std::string::npos);
}

TEST(PromptPage, TemplateTextsCannotAddMarkup) {
  // Markup characters are placed in the name, the prompt and the list entries, because each lands
  // in a different spot: an attribute value, a label, an option or a check box caption.
  std::vector<PromptField> fields{{"T\"><script>x</script>", 1, "<script>alert(1)</script>", {"a'b", "<i>&"}},
                                  {"B", 3, "", {"<b>off", "on\"x"}}};
  std::string page = prompt_page("C:\\QV\\Client\\Config Workbench", fields);
  // Searched without the closing bracket, so a script tag with attributes would be found too.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  // The quote in the name must become &quot;, or it would end the attribute there and the rest
  // would be read as markup.
  EXPECT_NE(page.find("name=\"AOHTML_T&quot;&gt;&lt;script&gt;x&lt;/script&gt;\""), std::string::npos);
  EXPECT_NE(page.find("<option value=\"a&#39;b\">a&#39;b</option><option value=\"&lt;i&gt;&amp;\">"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;off <input"), std::string::npos);
  // The drive letter is dropped from a Windows path and its backslashes become slashes.
  EXPECT_NE(page.find("<base href=\"file:///QV/Client/Config%20Workbench/\">"), std::string::npos);
}

TEST(PromptPage, NoVariablesGiveAPageWithoutFields) {
  // An empty folder leaves out the base element, which would otherwise point relative links at no
  // real place.
  std::string page = prompt_page("", {});
  EXPECT_EQ(page.find("AOHTML_"), std::string::npos);
  EXPECT_EQ(page.find("<base"), std::string::npos);
  EXPECT_NE(page.find("</html>"), std::string::npos);
}

}  // namespace
}  // namespace objects
