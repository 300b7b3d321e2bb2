// The text of a record intent file: what a creating process writes reads back the same, a row
// line the process did not finish is left out, and a text that is not whole holds no intent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/record_intents.h"

namespace {

using templatelib::ParseRecordIntent;
using templatelib::RecordIntent;

RecordIntent sample() {
  return RecordIntent{"/q",
                      "/a/ALARM/SHARED/ALMGRP",
                      "ST.2.GROUP.2",
                      "{ID}",
                      2,
                      {{"GROUP", "G2"}, {"DESCR", "tab\there\r\nback\\slash"}},
                      ""};
}

std::string text_of(const RecordIntent &intent) { return templatelib::RecordIntentText(intent); }

TEST(RecordIntentText, ReadsBackWhatWasWrittenWithItsRowOnceTheLineIsWhole) {
  const std::string text = text_of(sample());
  const auto read = ParseRecordIntent(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(text_of(*read), text);
  EXPECT_EQ(read->fields, sample().fields);
  EXPECT_EQ(read->row_id, "");

  const std::string row = templatelib::RecordIntentRowLine("{R}A");
  EXPECT_EQ(ParseRecordIntent(text + row)->row_id, "{R}A");
  // Torn in the middle of the row line: the intent stands, without the row.
  const auto torn = ParseRecordIntent(text + row.substr(0, row.size() - 2));
  ASSERT_TRUE(torn);
  EXPECT_EQ(torn->row_id, "");
}

TEST(RecordIntentText, ATextThatIsNotWholeHoldsNoIntent) {
  const std::string text = text_of(sample());
  const std::vector<std::string> refused{
      "",
      text.substr(0, text.size() - 1),               // "end" without its line end
      text.substr(0, text.find("field")) + "end\n",  // no values
      "number\tx\n" + text,                          // not a number
      "colour\tred\n" + text,                        // an unknown line
      "name\tbad\\q\n" + text,                       // an escape that is none
      text + "row\t{R}A\nrow\t{S}A\n",               // two answers
      text + "field\tGROUP\tG3\n",                   // a value after the end
  };
  for (const std::string &bad : refused) EXPECT_FALSE(ParseRecordIntent(bad)) << bad;
}

}  // namespace
