/*
 * Tests opening table files, selecting a table and reading its header and records, with good,
 * foreign and damaged files. ct_bytes builds a file image from CtTable descriptions, the fixture's
 * open() writes it to a temporary directory and opens it, and record() reads from the table
 * selected last. One CT_FILE serves a whole test, so a successful open must be followed by a close
 * before the next one. A non-null ct.open marks the handle as open, also for the cleanup after a
 * test.
 */
#include "ct_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctbytes/ct_bytes.h"
#include "path.h"
#include "temp_dir.h"

namespace {

// The tables differ in type, name, record length and record count, and only the first has a
// header, so a mix-up of the two shows in the results.
std::vector<CtTable> two_tables() {
  CtTable first;
  first.type = 7;
  first.name = "ALARMS";
  first.header = "HDR1";
  first.record_length = 12;
  first.records = {"alpha", "beta", "gamma"};
  CtTable second;
  second.type = 9;
  second.name = "GROUPS";
  second.record_length = 8;
  second.records = {"one", "two"};
  return {first, second};
}

class CtFile : public ::testing::Test {
 protected:
  // Tests may end with the handle open, on purpose or through a failed assertion; closing an
  // unopened handle would only return an error.
  void TearDown() override {
    if (ct.open != nullptr) ct_close(&ct);
  }
  int32_t open(const std::string& bytes, const std::string& name = "t.ct") {
    dir.write(name, bytes);
    return ct_open(&ct, dir.path().c_str(), name.c_str());
  }
  // Needs a selected table, whose record length sizes the buffer. The text ends at the first zero
  // byte, and a failed read gives a marker that matches no record.
  std::string record(int32_t index) {
    std::string buffer(ct.table.record_length, '\0');
    if (ct_read_record(&ct, buffer.data(), index) != 0) return "<failed>";
    return buffer.substr(0, buffer.find('\0'));
  }

  TempDir dir;
  CT_FILE ct{};
};

TEST_F(CtFile, EveryLayoutVersionReadsTheSameTablesAndRecords) {
  for (uint16_t version : {0x200, 0x250, 0x300}) {
    SCOPED_TRACE(version);
    ASSERT_EQ(open(ct_bytes(version, two_tables())), 0);
    EXPECT_EQ(ct.version, version);
    EXPECT_EQ(ct.table_count, 2u);
    // Layout 0x200 has a shorter file header and shorter directory entries than the two later
    // ones.
    EXPECT_EQ(ct_header_size(&ct), version == 0x200 ? 6 : 8);
    EXPECT_EQ(ct_entry_size(&ct), version == 0x200 ? 22 : 28);

    ASSERT_EQ(ct_select_table(&ct, 0), 0);
    EXPECT_EQ(ct.table.type, 7);
    EXPECT_EQ(ct.table.header_length, 4u);
    EXPECT_EQ(ct.table.record_count, 3u);
    char header[5] = {};
    ASSERT_EQ(ct_read_table_header(&ct, header), 0);
    EXPECT_STREQ(header, "HDR1");
    EXPECT_EQ(record(0), "alpha");
    EXPECT_EQ(record(2), "gamma");
    // Two records of 12 bytes lie back to back, so the second one starts at byte 12.
    std::string both(24, '\0');
    ASSERT_EQ(ct_read_records(&ct, both.data(), 1, 2), 0);
    EXPECT_EQ(both.substr(0, 4), "beta");
    EXPECT_EQ(both.substr(12, 5), "gamma");

    ASSERT_EQ(ct_select_name(&ct, "GROUPS"), 0);
    EXPECT_EQ(record(1), "two");
    // A null name leaves the type as the only condition, which leads back to ALARMS after GROUPS
    // was selected.
    const uint16_t type = 7;
    ASSERT_EQ(ct_select_match(&ct, nullptr, &type, 0), 0);
    EXPECT_EQ(record(1), "beta");
    ASSERT_EQ(ct_close(&ct), 0);
    EXPECT_EQ(ct.open, nullptr);
  }
}

TEST_F(CtFile, RefusesFilesThatAreNotSupportedTables) {
  std::string bad_magic = ct_bytes(0x300, two_tables());
  bad_magic[0] = 'X';
  EXPECT_EQ(open(bad_magic), CT_E_MAGIC);
  // 0x1FF and 0x301 lie just outside the lowest and the highest version that can be read.
  for (uint16_t version : {0x100, 0x1FF, 0x301, 0x400}) {
    EXPECT_EQ(open(ct_bytes(version, two_tables())), CT_E_VERSION) << version;
  }
  // Two bytes hold the magic but not a whole header, so this is a read error and not a wrong
  // magic.
  EXPECT_EQ(open("CT"), CT_E_READ);
  EXPECT_EQ(ct_open(&ct, dir.path().c_str(), "missing.ct"), CT_E_OPEN);
  // A directory of that name is no file to open, though the system lets it be opened for reading.
  dir.mkdir("folder.ct");
  EXPECT_EQ(ct_open(&ct, dir.path().c_str(), "folder.ct"), CT_E_OPEN);
  EXPECT_EQ(ct_open_update(&ct, dir.path().c_str(), "folder.ct"), CT_E_OPEN);
  dir.write(std::string(120, 'd') + "/t.ct", ct_bytes(0x300, two_tables()));
  EXPECT_EQ(ct_open(&ct, (dir / std::string(120, 'd')).c_str(), "t.ct"), CT_E_OPEN);  // too long, never cut
  EXPECT_EQ(ct_open(&ct, dir.path().c_str(), nullptr), CT_E_NULL);
  EXPECT_EQ(ct_open(nullptr, dir.path().c_str(), "t.ct"), CT_E_NULL);
  // The failed opens left the handle closed, which is why one ct could be used for all of them
  // without a close between.
  EXPECT_EQ(ct.open, nullptr);
  EXPECT_EQ(ct_close(&ct), CT_E_NOT_OPEN);
  EXPECT_EQ(ct_header_size(nullptr), 0);
  EXPECT_EQ(ct_entry_size(nullptr), 0);
}

TEST_F(CtFile, ReadsStayInsideTheSelectedTable) {
  std::vector<CtTable> tables = two_tables();
  CtTable empty;
  empty.name = "NODATA";
  empty.no_data = true;
  tables.push_back(empty);
  ASSERT_EQ(open(ct_bytes(0x300, tables)), 0);
  char buffer[64];
  EXPECT_EQ(ct_read_record(&ct, buffer, 0), CT_E_NO_TABLE);  // none selected yet
  ASSERT_EQ(ct_select_table(&ct, 0), 0);
  EXPECT_EQ(record(2), "gamma");
  EXPECT_EQ(ct_read_record(&ct, buffer, 3), CT_E_RECORDS);
  // With first 0 and count 0 the last index becomes 0 - 1, which wraps to the largest unsigned
  // value and fails the range check.
  EXPECT_EQ(ct_read_records(&ct, buffer, 0, 0), CT_E_RECORDS);  // first + count - 1 is unsigned
  // The last index would be 2 + 2 - 1 = 3, one past the final record.
  EXPECT_EQ(ct_read_records(&ct, buffer, 2, 2), CT_E_RECORDS);
  EXPECT_EQ(ct_read_records(&ct, buffer, -1, 1), CT_E_RECORDS);
  EXPECT_EQ(ct_select_table(&ct, 3), CT_E_NO_TABLE);
  EXPECT_EQ(ct_select_table(&ct, -1), CT_E_NO_TABLE);
  EXPECT_EQ(ct_select_name(&ct, "NONE"), CT_E_NO_TABLE);
  // With neither a name nor a type there is no condition to match, and no table is selected.
  EXPECT_EQ(ct_select_match(&ct, nullptr, nullptr, 1), CT_E_NO_TABLE);
  const uint16_t type = 9;
  // GROUPS has type 9 but another name, so one matching condition out of two is not enough.
  EXPECT_EQ(ct_select_match(&ct, "ALARMS", &type, 1), CT_E_NO_TABLE);
  EXPECT_EQ(ct_select_match(&ct, "GROUPS", nullptr, 2), CT_E_NO_TABLE);
  // A table without data can be selected; it is the record read that is refused.
  ASSERT_EQ(ct_select_name(&ct, "NODATA"), 0);
  EXPECT_EQ(ct_read_record(&ct, buffer, 0), CT_E_NO_TABLE);
  EXPECT_EQ(ct_read_table_header(&ct, buffer), 0);  // no header bytes: nothing to read
}

TEST_F(CtFile, DamagedDirectoriesGiveReadErrorsNotCrashes) {
  // A directory that claims far more tables than the file holds.
  std::string many = ct_bytes(0x300, two_tables());
  // Bytes 4 and 5 hold the table count, which becomes 65535. Opening still succeeds, and the error
  // appears when an entry past the end of the file is needed. The name search runs off the end as
  // well, so it reports a read error and not a missing table.
  many[4] = '\xFF';
  many[5] = '\xFF';
  ASSERT_EQ(open(many), 0);
  EXPECT_EQ(ct_select_table(&ct, 60000), CT_E_READ);
  EXPECT_EQ(ct_select_name(&ct, "NONE"), CT_E_READ);
  ASSERT_EQ(ct_close(&ct), 0);

  // Record counts and lengths far past the end of the file.
  CtTable huge;
  huge.name = "HUGE";
  huge.record_length = 4;
  huge.records = {"abcd"};
  std::string bytes = ct_bytes(0x300, {huge});
  // The first directory entry follows the 8-byte header, with the record length at its byte 20 and
  // the count at 24, low byte first. The length becomes 0x7F0000FF and the count 0xFF0000FF.
  bytes[8 + 20] = '\xFF';  // record length
  bytes[8 + 23] = '\x7F';
  bytes[8 + 24] = '\xFF';  // record count
  bytes[8 + 27] = '\xFF';
  ASSERT_EQ(open(bytes), 0);
  ASSERT_EQ(ct_select_table(&ct, 0), 0);
  // Far smaller than the claimed record, so the reads must fail before they store more than these
  // 8 bytes.
  char buffer[8];
  EXPECT_EQ(ct_read_record(&ct, buffer, 5), CT_E_READ);
  EXPECT_EQ(ct_read_records(&ct, buffer, 0, 0x7FFFFFFF), CT_E_READ);
}

// The hook is a plain function that receives nothing but the path, so it has to leave its result
// in a global.
std::string g_hooked;
void remember_path(const char* path) { g_hooked = path; }

TEST_F(CtFile, OpenHookSeesEveryFullPathBeforeItIsOpened) {
  // Setting a hook returns the one before it: null here, and remember_path in the last line, which
  // also removes the hook for the tests that follow.
  EXPECT_EQ(ct_set_open_hook(remember_path), nullptr);
  EXPECT_EQ(ct_open(&ct, dir.path().c_str(), "absent.ct"), CT_E_OPEN);
  EXPECT_NE(g_hooked.find("absent.ct"), std::string::npos);
  EXPECT_EQ(g_hooked.find('/'), std::string::npos);  // the Windows form
  EXPECT_EQ(ct_set_open_hook(nullptr), remember_path);
}

TEST_F(CtFile, OpensByTableNameInThePathRecordsDirectory) {
  dir.write("TABLES/alarms.ct", ct_bytes(0x300, two_tables()));
  PATHREC* path = path_set_dir(nullptr, (dir / "TABLES").c_str());
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(ct_open_at(path, &ct, "alarms"), 0);
  EXPECT_EQ(ct.table_count, 2u);
  // The open added the extension and stored the file name in the caller's path record, which the
  // test still owns and frees.
  EXPECT_STREQ(path->file, "alarms.ct");
  EXPECT_EQ(ct_open_at(path, &ct, nullptr), CT_E_NULL);
  path_free(path);
}

}  // namespace
