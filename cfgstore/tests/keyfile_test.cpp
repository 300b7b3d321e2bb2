/*
 * Checks how key files are read into lists of label, id and token, how those lists are searched,
 * and how columns get them loaded. The first tests write text to a temporary file and parse it
 * directly; the later ones load files of the sample installation through a column structure. Lists
 * that have been read can be found by name across the process, so the fixture frees them after
 * each test, and entry pointers are valid only until then.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/keyfile.h"

namespace {

// Reads text as a key file named name.
QVCFG_KEYLIST* read_text(const std::string& text, const char* name) {
  // The same stream is written and then read, so it must be rewound between the two. The list
  // stays usable after the file is closed.
  FILE* file = std::tmpfile();
  std::fputs(text.c_str(), file);
  std::rewind(file);
  QVCFG_KEYLIST* list = keylist_read(file, name);
  std::fclose(file);
  return list;
}

class KeyFile : public ::testing::Test {
 protected:
  // Without this, a list read by one test would still be found by name in the next, and a load
  // there could be answered from it.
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
  // OFF, NONE and NEG have no token part, so the label serves as token. The bar before HIGH is
  // skipped, 0x10 reads as 16, and "extra" after the second bar is dropped. "ten" is no number and
  // gives id 0.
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
  // Label and token are both longer than 35 characters, 40 and 50, and each is cut on its own; the
  // id after the cut label must still be read as 3.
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
  // The last argument chooses the answer for an unknown name: true hands back the name asked for,
  // false gives null. Lookups by id answer an empty string instead.
  EXPECT_STREQ(key_token_of_label(first, "MAYBE", true), "MAYBE");
  EXPECT_STREQ(key_entry_of_token(first, "Y", false), "ON");
  EXPECT_EQ(key_entry_of_token(first, "N", false), nullptr);
  EXPECT_STREQ(key_entry_of_token(first, "N", true), "N");
  EXPECT_STREQ(key_token_of_id(first, 0), "OFF");
  EXPECT_STREQ(key_entry_of_id(first, 1), "ON");
  EXPECT_STREQ(key_token_of_id(first, 5), "");
  EXPECT_STREQ(key_entry_of_id(nullptr, 5), "");
  EXPECT_EQ(key_id_of_label(first, "ON"), 1);
  // An unknown label gives 0, which is also the id of OFF here, so the id alone does not tell the
  // two apart.
  EXPECT_EQ(key_id_of_label(first, "MAYBE"), 0);
}

}  // namespace

namespace {

// Columns naming key files of the sample installation.
class KeyFileLoading : public KeyFile {
 protected:
  QVCFG_FLD column(const char* key_file, const char* value_key_file = nullptr) {
    QVCFG_FLD fld{};
    fld.key_file = const_cast<char*>(key_file);
    fld.value_key_file = const_cast<char*>(value_key_file);
    return fld;
  }
  const std::string install_ = std::string(QV_SAMPLES_DIR) + "/install";
};

TEST_F(KeyFileLoading, ColumnsNamingOneFileShareItsList) {
  QVCFG_FLD first = column("tagchgbits");
  QVCFG_FLD second = column("tagchgbits");
  EXPECT_EQ(keylist_load(&first, KeyListWhich::values, install_.c_str()), 0);
  // Success with a directory that holds no key files shows that the list came from memory and not
  // from disk.
  EXPECT_EQ(keylist_load(&second, KeyListWhich::values, "/nowhere"), 0);  // already loaded
  ASSERT_NE(first.key_list, nullptr);
  EXPECT_EQ(second.key_list, first.key_list);
  QVCFG_KEYLIST* list = keylist_of_entry(first.key_list);
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->name, "tagchgbits");
  EXPECT_STREQ(key_token_of_label(first.key_list, "ON", false), "Y");
  EXPECT_STREQ(key_entry_of_id(first.key_list, 0), "OFF");
}

TEST_F(KeyFileLoading, TagValueColumnsLoadTheirSecondListSeparately) {
  QVCFG_FLD fld = column("anatypes", "almtype");
  keylist_load(&fld, KeyListWhich::values, install_.c_str());
  keylist_load(&fld, KeyListWhich::value_list, install_.c_str());
  EXPECT_STREQ(fld.key_list->label, "ANALOG");
  EXPECT_EQ(key_id_of_label(fld.value_key_list, "DEV"), 16);
}

TEST_F(KeyFileLoading, MissingFileLeavesTheColumnWithoutList) {
  QVCFG_FLD fld = column("nosuchkeys");
  // A missing file is not an error: the call still returns 0, so callers must look at key_list to
  // learn whether there are keys.
  EXPECT_EQ(keylist_load(&fld, KeyListWhich::values, install_.c_str()), 0);
  EXPECT_EQ(fld.key_list, nullptr);
  EXPECT_EQ(keylist_find("nosuchkeys"), nullptr);
  QVCFG_FLD unnamed = column(nullptr);
  EXPECT_EQ(keylist_load(&unnamed, KeyListWhich::values, install_.c_str()), 0);
  EXPECT_EQ(unnamed.key_list, nullptr);
}

}  // namespace
