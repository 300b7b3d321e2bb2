// The page reader and the fields' values, without a display.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "com/error.h"
#include "htmlcontrol/page_reader.h"

namespace htmlcontrol {
namespace {

// One page, an optional write and the value expected afterwards, with what printed when they
// differ. An empty write reads the page as loaded, which is different from writing an empty
// string.
struct ValueCase {
  const char *what;
  const char *page;
  const char *name;
  std::optional<const char *> write;  // written before the read
  const char *reads;
};

class ValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueTest, ReadsWhatThePageAndTheWriteGive) {
  const ValueCase &c = GetParam();
  Document page = read_page(c.page);
  // The result of write is not checked, as some cases write to a missing name or to a button,
  // where the point is the empty read that follows.
  if (c.write) page.write(c.name, *c.write);
  EXPECT_EQ(c.reads, page.read(c.name)) << c.what;
}

// In the references case &#233;, &eacute; and &#xE9 all give byte E9, the last one without a
// semicolon because the value ends there, while &bogus; is kept as written. The text area case
// also loses the line break right after its start tag. A check box turns on for "true" in any case
// and off for the other texts tried, even "1".
INSTANTIATE_TEST_SUITE_P(
    Pages, ValueTest,
    ::testing::Values(
        ValueCase{"unquoted attribute", "<input name=AOHTML_Tank value='T1'>", "AOHTML_Tank", {}, "T1"},
        ValueCase{"names ignore letter case", "<INPUT NAME=\"aohtml_tank\" VALUE=x>", "AOHTML_Tank", {}, "x"},
        ValueCase{"the first of two fields of one name", "<input name=a value=1><input name=A value=2>", "a", {}, "1"},
        ValueCase{"the id when there is no name", "<input id=Level value=3>", "LEVEL", {}, "3"},
        ValueCase{"references in a value", "<input name=v value='&amp;&#233;&eacute;&bogus;&#xE9'>", "v", {},
                  "&\xe9\xe9&bogus;\xe9"},
        ValueCase{"a bare attribute before the name", "<input checked type=checkbox name=c>", "c", {}, "TRUE"},
        ValueCase{"a text area keeps tags as text", "<textarea name=t>\n<b>x</b> &lt;</textarea>", "t", {},
                  "<b>x</b> <"},
        ValueCase{"a list reads its first option", "<select name=s><option>One<option>Two</select>", "s", {}, "One"},
        ValueCase{"a list reads the selected option's value",
                  "<select name=s><option value=1>One<option value=2 selected>Two</select>", "s", {}, "2"},
        ValueCase{"a list written by value", "<select name=s><option value=a>A<option value=b>B</select>", "s", "b",
                  "b"},
        ValueCase{"a list written in other case", "<select name=s><option>Low<option>High</select>", "s", "HIGH",
                  "High"},
        ValueCase{"a list written a value it lacks keeps its choice",
                  "<select name=s><option>Low<option selected>High</select>", "s", "Medium", "High"},
        ValueCase{"a checked box reads TRUE", "<input type=checkbox name=c checked>", "c", {}, "TRUE"},
        ValueCase{"a box written false", "<input type=checkbox name=c checked>", "c", "false", "FALSE"},
        ValueCase{"a box written True in any case", "<input type=checkbox name=c>", "c", "tRUE", "TRUE"},
        ValueCase{"a box written anything else", "<input type=checkbox name=c checked>", "c", "1", "FALSE"},
        ValueCase{"a radio group reads the checked value",
                  "<input type=radio name=r value=a><input type=radio name=r value=b checked>", "r", {}, "b"},
        ValueCase{"a radio group written b",
                  "<input type=radio name=r value=a checked><input type=radio name=r value=b>", "r", "b", "b"},
        ValueCase{"a radio group with none checked", "<input type=radio name=r value=a>", "r", {}, ""},
        ValueCase{"a missing name reads empty", "<input name=a value=1>", "b", "x", ""},
        ValueCase{"a password field", "<input type=password name=p value=secret>", "p", "other", "other"},
        ValueCase{"a hidden field", "<input type=hidden name=AOHTML_AOSTATUS>", "AOHTML_AOSTATUS", "PROMPT", "PROMPT"},
        ValueCase{"an unknown type is a text field", "<input type=colour name=c value=red>", "c", "blue", "blue"},
        ValueCase{"a button has no value", "<input type=submit name=go value=Go>", "go", "x", ""}));

// The write reports false, and the neighbouring text field and list keep their values.
TEST(PageReader, AWriteToAMissingNameChangesNothing) {
  Document page = read_page("<input name=a value=1><select name=s><option>x</select>");
  EXPECT_FALSE(page.write("AOHTML_Missing", "x"));
  EXPECT_EQ("1", page.read("a"));
  EXPECT_EQ("x", page.read("s"));
}

TEST(PageReader, BrokenMarkupStillGivesTextAndFields) {
  Document page = read_page(
      "<!DOCTYPE html><!-- <input name=hidden_in_comment> --><p>a < b <b>bold<i>both</b>italic"
      "<input name=late value=\"un closed' ><p>after");
  // A comment is skipped whole, so the input inside it never becomes a field.
  EXPECT_EQ(-1, page.find("hidden_in_comment"));
  ASSERT_FALSE(page.blocks.empty());
  const Block &first = page.blocks[0];
  // Asserted before the indexing below.
  ASSERT_GE(first.items.size(), 3u);
  // A '<' followed by a space opens no tag, so the text runs on through it as a single item.
  EXPECT_EQ("a < b ", first.items[0].run.text);
  EXPECT_TRUE(first.items[1].run.bold);
  // "both" lies inside <b> and <i> at once and carries both styles.
  EXPECT_TRUE(first.items[2].run.bold && first.items[2].run.italic);
  // The unclosed quote runs to the end of the page, which cuts the tag off: it is dropped.
  EXPECT_EQ(-1, page.find("late"));
}

TEST(PageReader, BlocksComeInPageOrderWithTablesOfRowsAndCells) {
  Document page = read_page(
      "<h2>Pump</h2><p>Tag: <input name=t></p><hr><ol><li>one<li>two</ol>"
      "<table><tr><th>Name<td colspan=2><input name=n></tr><tr><td>x</table>a<br>b<br><br>c");
  std::vector<BlockKind> kinds;
  for (const Block &block : page.blocks) kinds.push_back(block.kind);
  // In "a<br>b<br><br>c" the first break just ends the line of a; of the two after b, one ends its
  // line and the other, on an empty line, becomes the blank_line block.
  EXPECT_EQ((std::vector<BlockKind>{BlockKind::heading, BlockKind::paragraph, BlockKind::rule, BlockKind::list_item,
                                    BlockKind::list_item, BlockKind::table, BlockKind::paragraph, BlockKind::paragraph,
                                    BlockKind::blank_line, BlockKind::paragraph}),
            kinds);
  EXPECT_EQ(2, page.blocks[0].items[0].run.heading);
  // Block 4 is the second item of the ordered list, so its number is 2.
  EXPECT_EQ(2, page.blocks[4].number);
  // A table block holds an index into page.tables, not the table itself.
  const Table &table = page.tables[page.blocks[5].table];
  ASSERT_EQ(2u, table.rows.size());
  // The th has no end tag; the td that follows closes it, giving two cells side by side.
  ASSERT_EQ(2u, table.rows[0].cells.size());
  EXPECT_TRUE(table.rows[0].cells[0].header);
  EXPECT_EQ(2, table.rows[0].cells[1].column_span);
  // An item refers to its input by the same index that find returns.
  EXPECT_EQ(page.find("n"), table.rows[0].cells[1].blocks[0].items[0].field);
}

// Each level adds 26 bytes, so 100000 levels make about 2.6 million, below the page limit of
// 4,194,304. Raising the count past some 161,000 would test the size check instead. A reader that
// called itself for each level would risk running out of stack here.
TEST(PageReader, DeepNestingReadsWithoutRecursion) {
  std::string page;
  for (int level = 0; level < 100000; ++level) page += "<table><tr><td><ul><li><b>";
  page += "<input name=deep value=1>";
  Document document = read_page(page);
  EXPECT_EQ("1", document.read("deep"));
  // Table nesting is capped, yet content below the cap is still read, as the field found above
  // shows.
  EXPECT_LE(document.tables.size(), 8u);
}

TEST(PageReader, APageOver4MiBIsRefusedWith5) {
  std::string page(largest_page + 1, ' ');
  try {
    read_page(page);
    // Reached when read_page accepts the oversized page.
    FAIL() << "read";
  } catch (const com::Error &error) {
    EXPECT_EQ(5, error.number());
  }
  // The limit is inclusive: a page of exactly largest_page bytes is read.
  EXPECT_NO_THROW(read_page(std::string(largest_page, ' ')));
}

// "Größe" as each page spells it reads as the same Windows-1252 bytes.
TEST(PageReader, TextIsWindows1252OrUtf8AfterAMarkOrAMetaCharset) {
  // The literal is split before the e, which would otherwise be taken as another digit of the hex
  // escape.
  const std::string size_1252 = "Gr\xf6\xdf" "e";
  const std::string size_utf8 = "Gr\xc3\xb6\xc3\x9f" "e";
  struct Case {
    std::string page;
    std::string reads;
  } cases[] = {
      {"<input name=v value='" + size_1252 + "'>", size_1252},
      {"<meta charset=\"utf-8\"><input name=v value='" + size_utf8 + "'>", size_1252},
      {"<meta http-equiv=Content-Type content='text/html; charset=UTF-8'><input name=v value='" + size_utf8 + "'>",
       size_1252},
      {"\xEF\xBB\xBF<input name=v value='" + size_utf8 + "'>", size_1252},
      {"<meta charset=utf-8><input name=v value='\xe2\x82\xac'>", "\x80"},
      {"<meta charset=utf-8><input name=v value='\xce\xa9'>", "?"},
      {"<meta charset=utf-8><input name=v value='a\xff" "b'>", "a?b"},
      {"<input name=v value='&euro;&#8364;&#128;&Omega;'>", "\x80\x80\x80?"},
  };
  // The UTF-8 pair C3 B6 is U+00F6, which is byte F6 in Windows-1252. The euro sign, U+20AC,
  // becomes byte 80 whether it comes as UTF-8, &euro; or &#8364;, and &#128; names that byte
  // directly. Omega has no place in the code page and a lone FF is malformed, so both read as '?'.
  for (const Case &c : cases) EXPECT_EQ(c.reads, read_page(c.page).read("v")) << c.page;
}

// In the second script </b> does not end the element; its end tag is found in any case and with a
// space before the '>'.
TEST(PageReader, ScriptsStylesAndTitlesShowNothing) {
  Document page = read_page(
      "<title>T</title><style>p{}</style><script>document.write('<input name=made>')</script>"
      "<SCRIPT type=x>if (a </b> c) {}</SCRIPT ><p onclick='x()'>shown</p>");
  EXPECT_EQ(-1, page.find("made"));
  // One block in total, so the dropped elements leave no empty blocks behind either.
  ASSERT_EQ(1u, page.blocks.size());
  EXPECT_EQ("shown", page.blocks[0].items[0].run.text);
}

TEST(PageReader, AnswersComeOncePerNameInPageOrderWithoutButtons) {
  Document page = read_page(
      "<input name=AOHTML_Tag value=T1><input type=radio name=aohtml_Mode value=a>"
      "<input name=AOHTML_Desc value=D><input type=checkbox name=AOHTML_Alarm checked>"
      "<input type=radio name=AOHTML_MODE value=b checked><input type=submit name=AOHTML_Go>"
      "<input name=X value=x><input name=AOHTML_Tag value=second>");
  using Answers = std::vector<std::pair<std::string, std::string>>;
  // Names are compared without regard to case, and the first one fixes the position and spelling:
  // Mode stands second, where its first radio button is, although the checked one comes later. The
  // second AOHTML_Tag is passed over, as are the submit button and X.
  EXPECT_EQ((Answers{{"Tag", "T1"}, {"Mode", "b"}, {"Desc", "D"}, {"Alarm", "TRUE"}}), page.answers("aohtml_"));
  EXPECT_TRUE(page.answers("nothing").empty());
}

}  // namespace
}  // namespace htmlcontrol
