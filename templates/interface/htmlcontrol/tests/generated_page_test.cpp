// The prompt page that the template library's generator writes, read by the page reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "htmlcontrol/page_reader.h"
#include "objects/prompt_page.h"

namespace htmlcontrol {
namespace {

// The generator puts AOHTML_ before each prompt's name. The number after the name decides the
// field: here 0 gives a text field, 1 a list and 3 a check box.
TEST(GeneratedPage, ItsFieldsAreATextFieldAListOfThreeAndACheckBoxThatReadBackWhatIsWritten) {
  Document page = read_page(objects::prompt_page(
      "/opt/qv/Client/Config Workbench", {{"Tag", 0, "Tag name"},
                                          {"Kind", 1, "", {"Analog", "Digital", "Text"}},
                                          {"Alarm", 3, "Alarm on", {"Off", "On"}}}));
  int32_t tag = page.find("AOHTML_Tag"), kind = page.find("AOHTML_Kind"), alarm = page.find("AOHTML_Alarm");
  // Asserted, because find gives -1 for a missing name and the results index page.fields below.
  ASSERT_GE(tag, 0);
  ASSERT_GE(kind, 0);
  ASSERT_GE(alarm, 0);
  EXPECT_EQ(FieldKind::text, page.fields[tag].kind);
  EXPECT_EQ(FieldKind::select, page.fields[kind].kind);
  EXPECT_EQ(3u, page.fields[kind].options.size());
  EXPECT_EQ(FieldKind::check_box, page.fields[alarm].kind);

  struct Write {
    const char *name, *text, *reads;
  } writes[] = {{"AOHTML_Tag", "T7 <b>&amp;", "T7 <b>&amp;"}, {"AOHTML_Kind", "Text", "Text"},
                {"AOHTML_Kind", "digital", "Digital"},        {"AOHTML_Alarm", "True", "TRUE"},
                {"AOHTML_Alarm", "False", "FALSE"}};
  // The writes run in order on one document. Written text is taken literally, so "&amp;" stays
  // five characters, while "digital" selects the option and reads back in its own spelling.
  for (const Write &write : writes) {
    page.write(write.name, write.text);
    EXPECT_EQ(write.reads, page.read(write.name)) << write.name << " " << write.text;
  }
}

TEST(GeneratedPage, APromptWithMarkupShowsAsText) {
  Document page = read_page(objects::prompt_page("", {{"Q\"<x>", 0, "<script>alert(1)</script>"}}));
  // The quote and angle brackets survive only if the generator escapes them and the reader decodes
  // them again.
  ASSERT_GE(page.find("AOHTML_Q\"<x>"), 0);
  std::vector<std::string> texts;
  // The prompt's text sits in a table cell. Unescaped, the script element would have been dropped
  // with its content and no run would match.
  for (const Table &table : page.tables) {
    for (const Row &row : table.rows) {
      for (const Cell &cell : row.cells) {
        for (const Block &block : cell.blocks) {
          for (const Item &item : block.items) texts.push_back(item.run.text);
        }
      }
    }
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), "<script>alert(1)</script>"), texts.end());
}

}  // namespace
}  // namespace htmlcontrol
