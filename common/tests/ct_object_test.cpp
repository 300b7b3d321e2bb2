/*
 * Tests the object table file, whose fixed-length records are looked up by name across several
 * tables. A search compares the key with the last record of a table to decide whether it belongs
 * there, then does a binary search inside it. This works only if the records ascend within each
 * table and from one table to the next, so the test data is sorted except where a test breaks the
 * order deliberately. Other tests cover counts and runs of records across tables, and tag
 * references resolved to element addresses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ct_file.h"
#include "ctbytes/ct_bytes.h"
#include "tag_reference.h"
#include "temp_dir.h"

namespace {

class ObjectTable : public ::testing::Test {
 protected:
  void TearDown() override {
    if (ct.open != nullptr) ct_close(&ct);
  }
  // The default name puts the file in the ct subdirectory, where ct_open_object looks when it is
  // given the directory above.
  void write_object(const std::vector<CtTable>& tables, const std::string& name = "ct/object.ct") {
    dir.write(name, ct_bytes(0x300, tables));
  }
  int32_t open_object(const std::vector<CtTable>& tables) {
    write_object(tables);
    return ct_open_object(&ct, dir.path().c_str());
  }
  // Returns the name stored at the start of the record found, not the key asked for, so a match on
  // a shortened key can be told from an exact one.
  std::string find(const std::string& key) {
    unsigned char record[CT_OBJECT_RECORD_LENGTH] = {};
    if (ct_find_name(&ct, key.c_str(), record) != 0) return "<missing>";
    return reinterpret_cast<const char*>(record);
  }

  TempDir dir;
  CT_FILE ct{};
};

TEST_F(ObjectTable, FindsNamesThroughEachTablesLastRecordOrBinarySearch) {
  const std::string long_name(32, 'Q');
  ASSERT_EQ(open_object({object_table("T1", {"ALPHA", "BRAVO", "CHARLIE", "DELTA"}),
                         object_table("T2", {"ECHO", "FOXTROT", "GOLF", long_name + "1", "ZULU"})}),
            0);
  // DELTA2 sorts after the last record of T1, so the search moves on to T2 and fails there. BETA
  // falls within T1 but lies between two of its records.
  struct {
    std::string key;
    std::string found;
  } cases[] = {
      {"DELTA", "DELTA"},  // last record of the first table
      {"ALPHA", "ALPHA"},
      {"BRAVO", "BRAVO"},
      {"ECHO", "ECHO"},  // first record of the second table
      {"GOLF", "GOLF"},
      {"ZULU", "ZULU"},
      {long_name + "2", long_name + "1"},  // compared on 32 characters
      {"BETA", "<missing>"},
      {"AAA", "<missing>"},
      {"ZZZ", "<missing>"},  // above every table
      {"DELTA2", "<missing>"},
  };
  for (const auto& c : cases) EXPECT_EQ(find(c.key), c.found) << c.key;
}

TEST_F(ObjectTable, FindsAndReadsEveryRecordOfATableLargerThanTheReadCache) {
  std::vector<std::string> keys;
  // Counting from 10000 gives each number five digits, so the keys are already in the ascending
  // order the search needs.
  for (int i = 0; i < 4000; ++i) keys.push_back("TAG" + std::to_string(10000 + i));
  ASSERT_EQ(open_object({object_table("BIG", keys)}), 0);
  for (size_t i = 0; i < keys.size(); i += 7) ASSERT_EQ(find(keys[i]), keys[i]);
  // This key sorts between TAG10000 and TAG10001, so the search has to end between two
  // neighbouring records.
  EXPECT_EQ(find("TAG10000x"), "<missing>");
  // Runs of records that cross block boundaries, read after the searches above.
  std::vector<char> span(CT_OBJECT_RECORD_LENGTH * 100);
  // The last run ends exactly at record 3999. Steps of 33 check records 0, 33, 66 and 99 of each
  // run, both ends included.
  for (int32_t first : {0, 47, 1900, 3900}) {
    ASSERT_EQ(ct_read_object_span(&ct, span.data(), first, 100), 0);
    for (int32_t k = 0; k < 100; k += 33) {
      EXPECT_EQ(std::string(&span[static_cast<size_t>(k) * CT_OBJECT_RECORD_LENGTH]), keys[static_cast<size_t>(first + k)]);
    }
  }
}

TEST_F(ObjectTable, AKeyEqualToATablesLastRecordIsTakenWithoutSearching) {
  // Out of order before the last record: a binary search could not find MIKE.
  ASSERT_EQ(open_object({object_table("T1", {"ZULU", "YANKEE", "MIKE"})}), 0);
  EXPECT_EQ(find("MIKE"), "MIKE");
}

TEST_F(ObjectTable, TablesOfAnotherRecordLengthAreRefusedWithoutTouchingTheBuffer) {
  CtTable wide = object_table("WIDE", {"ALPHA"});
  // Changed after the records were built, so the directory entry states a length that the object
  // functions do not accept.
  wide.record_length = 200;
  write_object({wide});
  EXPECT_EQ(ct_open_object(&ct, dir.path().c_str()), CT_E_RECORDS);
  EXPECT_EQ(ct.open, nullptr);  // closed again

  // The general open has no rule about the record length, so it gives a handle on which the object
  // functions must do the refusing themselves.
  ASSERT_EQ(ct_open(&ct, dir.path().c_str(), "ct/object.ct"), 0);
  // The fill pattern would reveal even a single byte stored before the length was refused.
  std::vector<unsigned char> buffer(CT_OBJECT_RECORD_LENGTH * 2, 0xAB);
  const std::vector<unsigned char> untouched = buffer;
  EXPECT_EQ(ct_find_name(&ct, "ALPHA", buffer.data()), -1);
  EXPECT_EQ(ct_read_object_span(&ct, buffer.data(), 0, 1), -1);
  TAGREF ref;
  tagref_clear(&ref);
  ASSERT_EQ(tagref_parse(&ref, "ALPHA"), 0);
  EXPECT_EQ(tagref_ct_lookup(&ref, &ct, buffer.data()), -1);
  EXPECT_EQ(buffer, untouched);
}

TEST_F(ObjectTable, CountsAndReadsRecordsAcrossTables) {
  ASSERT_EQ(open_object({object_table("T1", {"A", "B", "C"}), object_table("T2", {"D", "E"}),
                         object_table("T3", {"F", "G", "H"})}),
            0);
  int32_t total = 0;
  ASSERT_EQ(ct_total_records(&ct, &total), 0);
  EXPECT_EQ(total, 8);

  std::vector<char> span(CT_OBJECT_RECORD_LENGTH * 5);
  // Starting at record 2, the run takes C from T1, D and E from T2, and F and G from T3.
  ASSERT_EQ(ct_read_object_span(&ct, span.data(), 2, 5), 0);
  std::string keys;
  // Adds the first character of each record, which is the whole key here.
  for (int i = 0; i < 5; ++i) keys += span[static_cast<size_t>(i) * CT_OBJECT_RECORD_LENGTH];
  EXPECT_EQ(keys, "CDEFG");
  EXPECT_EQ(ct_read_object_span(&ct, span.data(), 7, 1), 0);
  EXPECT_EQ(span[0], 'H');
  // Records 6 to 8 are asked for and the last one is 7; a run that fits only in part fails as a
  // whole.
  EXPECT_EQ(ct_read_object_span(&ct, span.data(), 6, 3), -1);  // the tables end first
  EXPECT_EQ(ct_read_object_span(&ct, span.data(), 8, 1), -1);
}

TEST_F(ObjectTable, AnEmptyTableEndsCountsAndSearches) {
  ASSERT_EQ(open_object({object_table("T1", {"A"}), object_table("T2", {}), object_table("T3", {"C"})}), 0);
  int32_t total = 0;
  EXPECT_EQ(ct_total_records(&ct, &total), -1);
  // A is the last record of T1 and is found before the empty table is reached. C lies behind that
  // table, where the search has already stopped.
  EXPECT_EQ(find("A"), "A");
  EXPECT_EQ(find("C"), "<missing>");
}

TEST_F(ObjectTable, OpensOtherExtensionsAndNamesInAnyLetterCase) {
  write_object({object_table("T1", {"A"})}, "CT/OBJECT.BAK");
  EXPECT_EQ(ct_try_open_object(&ct, dir.path().c_str()), -1);
  ASSERT_EQ(ct_open_object_ext(&ct, dir.path().c_str(), "bak"), 0);
  // No table was selected by the test, so the open itself has loaded this entry.
  EXPECT_EQ(ct.table.record_count, 1u);
  ASSERT_EQ(ct_close(&ct), 0);
  // Where file names are case-sensitive, CT from above still exists beside Ct, so the lookup must
  // not settle for the first directory whose name fits.
  write_object({object_table("T1", {"A"})}, "Ct/Object.CT");
  EXPECT_EQ(ct_try_open_object(&ct, dir.path().c_str()), 0);
}

TEST_F(ObjectTable, TagReferencesFindTheirRecordAndElementAddress) {
  CtTable t;
  t.name = "TAGS";
  t.record_length = CT_OBJECT_RECORD_LENGTH;
  t.records = {object_record("MOTOR", "5,4", 3, 100), object_record("PLC1:PUMP.ALARM", "", 4, 7)};
  ASSERT_EQ(open_object({t}), 0);
  TAGREF ref;
  tagref_clear(&ref);
  TAG_ADDRESS address{};

  ASSERT_EQ(tagref_parse(&ref, "MOTOR[2][3]"), 0);
  ASSERT_EQ(tagref_ct_address(&ref, &ct, &address), 0);
  EXPECT_EQ(address.first, 3);
  // With dimensions 5 and 4 and the first element at 100, [2][3] gives 100 + 2 * 4 + 3 = 111.
  EXPECT_EQ(address.element, 111);

  ASSERT_EQ(tagref_parse(&ref, "PLC1:PUMP.ALARM"), 0);
  unsigned char record[CT_OBJECT_RECORD_LENGTH];
  ASSERT_EQ(tagref_ct_lookup(&ref, &ct, record), 0);
  ASSERT_EQ(tagref_ct_address(&ref, &ct, &address), 0);
  EXPECT_EQ(address.element, 7);

  // The first dimension is 5, so its highest index is 4. On failure the address is set to its
  // failure values and does not keep the result of the call before.
  ASSERT_EQ(tagref_parse(&ref, "MOTOR[5][0]"), 0);
  EXPECT_EQ(tagref_ct_address(&ref, &ct, &address), -11);
  EXPECT_EQ(address.first, TAG_ADDRESS_FAILED_FIRST);
  ASSERT_EQ(tagref_parse(&ref, "VALVE"), 0);
  EXPECT_EQ(tagref_ct_address(&ref, &ct, &address), -1);
  EXPECT_EQ(address.element, TAG_ADDRESS_FAILED_ELEMENT);
  EXPECT_EQ(tagref_ct_lookup(&ref, nullptr, record), -3);
}

}  // namespace
