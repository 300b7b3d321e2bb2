#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "keyfile.h"

namespace {

// Reads text as a key file named name.
QVCFG_KEYLIST* read_text(const std::string& text, const char* name) {
  FILE* file = std::tmpfile();
  std::fputs(text.c_str(), file);
  std::rewind(file);
  QVCFG_KEYLIST* list = keylist_read(file, name);
  std::fclose(file);
  return list;
}

class KeyFile : public ::testing::Test {
 protected:
  void TearDown() override { keylist_free_all(); }
};

TEST_F(KeyFile, LinesGiveLabelIdAndToken) {
  QVCFG_KEYLIST* list = read_text(
      "* change bits\r\n"
      "ON 1 | Y\r\n"
      "   OFF 0\n"
      "| HIGH 0x10 |hi|extra\n"
      "NONE ten\n"
      "\n"
      "   * indented comment\n"
      "NEG -3\n",
      "tagchgbits");
  ASSERT_NE(list, nullptr);
  struct Entry {
    const char* label;
    int32_t id;
    const char* token;
  };
  const Entry expected[] = {{"ON", 1, "Y"}, {"OFF", 0, "OFF"}, {"HIGH", 16, "hi"},
                            {"NONE", 0, "NONE"}, {"NEG", -3, "NEG"}};
  ASSERT_EQ(list->count, 5);
  const QVCFG_KEY* key = list->first;
  for (const Entry& entry : expected) {
    ASSERT_NE(key, nullptr);
    EXPECT_STREQ(key->label, entry.label);
    EXPECT_EQ(key->id, entry.id) << entry.label;
    EXPECT_STREQ(key->token, entry.token);
    key = key->next;
  }
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(keylist_find("tagchgbits"), list);
  EXPECT_EQ(keylist_of_entry(list->first), list);
  EXPECT_EQ(keylist_of_entry(nullptr), nullptr);
}

TEST_F(KeyFile, LongLabelKeepsItsFirst35Characters) {
  std::string label(40, 'L');
  QVCFG_KEYLIST* list = read_text(label + " 3 " + std::string(50, 'T') + "\n", "long");
  ASSERT_EQ(list->count, 1);
  EXPECT_EQ(std::string(list->first->label), std::string(35, 'L'));
  EXPECT_EQ(std::string(list->first->token), std::string(35, 'T'));
  EXPECT_EQ(list->first->id, 3);
}

TEST_F(KeyFile, CommentsOnlyGiveAListWithoutEntries) {
  QVCFG_KEYLIST* list = read_text("* one\n  * two\n\n", "empty");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->first, nullptr);
  EXPECT_EQ(list->count, 0);
}

TEST_F(KeyFile, LookupsAnswerByLabelTokenAndId) {
  const QVCFG_KEY* first = read_text("ON 1 | Y\nOFF 0\n", "onoff")->first;
  EXPECT_STREQ(key_token_of_label(first, "ON", false), "Y");
  EXPECT_EQ(key_token_of_label(first, "on", false), nullptr);
  EXPECT_STREQ(key_token_of_label(first, "MAYBE", true), "MAYBE");
  EXPECT_STREQ(key_entry_of_token(first, "Y", false), "ON");
  EXPECT_EQ(key_entry_of_token(first, "N", false), nullptr);
  EXPECT_STREQ(key_entry_of_token(first, "N", true), "N");
  EXPECT_STREQ(key_token_of_id(first, 0), "OFF");
  EXPECT_STREQ(key_entry_of_id(first, 1), "ON");
  EXPECT_STREQ(key_token_of_id(first, 5), "");
  EXPECT_STREQ(key_entry_of_id(nullptr, 5), "");
  EXPECT_EQ(key_id_of_label(first, "ON"), 1);
  EXPECT_EQ(key_id_of_label(first, "MAYBE"), 0);
}

}  // namespace
