/*
 * Tests files opened for creation or update, where ct_close is the step that writes. The close
 * builds the file anew, with the data packed in directory order, and replaces the old file only on
 * success. When it fails, the handle stays open and the same close can be tried again. The tests
 * compare the bytes on disk with an image from ct_bytes and count the directory entries to see
 * that no extra file is left.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ct_file.h"
#include "ctbytes/ct_bytes.h"
#include "temp_dir.h"

namespace {

// A file that cannot be opened reads as an empty string, so it fails a comparison with expected
// bytes.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The order of the entries is unspecified, so callers compare only their number or a list of one
// name.
std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

CtTable table(const std::string& name, const std::string& header, std::vector<std::string> records,
              const std::string& filler = "") {
  CtTable t;
  t.type = static_cast<uint16_t>(name.size());
  t.name = name;
  t.header = header;
  t.record_length = 6;
  t.records = std::move(records);
  t.filler = filler;
  return t;
}

// There is no closing TearDown here: the close does the writing, so each test calls it and checks
// its result.
class CtRewrite : public ::testing::Test {
 protected:
  TempDir dir;
  CT_FILE ct{};
};

TEST_F(CtRewrite, ACreatedFileClosedAtOnceIsTheBareHeader) {
  ASSERT_EQ(ct_create(&ct, dir.path().c_str(), "new.ct"), 0);
  EXPECT_TRUE(names_in(dir.path()).empty());  // nothing before the close
  EXPECT_EQ(ct.version, CT_VERSION_CURRENT);
  EXPECT_EQ(ct_select_table(&ct, 0), CT_E_NO_TABLE);
  ASSERT_EQ(ct_close(&ct), 0);
  // The length is given because the text contains zero bytes. After CT come version 0x0300, low
  // byte first, and four zero bytes, as there are no tables.
  EXPECT_EQ(read_file(dir / "new.ct"), std::string("CT\0\3\0\0\0\0", 8));
  EXPECT_EQ(names_in(dir.path()).size(), 1u);
}

TEST_F(CtRewrite, AnUpdatedFileIsWrittenBackPackedInDirectoryOrder) {
  // Data stored in reverse order with gaps; a table without data between them.
  CtTable none;
  none.name = "NONE";
  none.no_data = true;
  const std::vector<CtTable> scattered = {table("FIRST", "H1", {"a1", "a2"}, "gap-gap"), none,
                                          table("THIRD", "", {"c1", "c2", "c3"}, "pad")};
  dir.write("t.ct", ct_bytes(0x300, scattered, true));
  ASSERT_EQ(ct_open_update(&ct, dir.path().c_str(), "t.ct"), 0);
  // The tables read as before while the handle is open for update.
  ASSERT_EQ(ct_select_name(&ct, "THIRD"), 0);
  char record[6];
  ASSERT_EQ(ct_read_record(&ct, record, 2), 0);
  EXPECT_STREQ(record, "c3");
  ASSERT_EQ(ct_close(&ct), 0);

  // The same tables without filler and in normal order: closing rewrites the file even though no
  // record was changed.
  const std::vector<CtTable> packed = {table("FIRST", "H1", {"a1", "a2"}), none, table("THIRD", "", {"c1", "c2", "c3"})};
  EXPECT_EQ(read_file(dir / "t.ct"), ct_bytes(0x300, packed));
  EXPECT_EQ(names_in(dir.path()).size(), 1u);
}

TEST_F(CtRewrite, UpdateTakesOnlyCurrentLayoutTables) {
  // Layout 0x200 can be opened for reading, but an update requires the current layout.
  dir.write("old.ct", ct_bytes(0x200, {table("T", "", {"x"})}));
  EXPECT_EQ(ct_open_update(&ct, dir.path().c_str(), "old.ct"), CT_E_VERSION);
  dir.write("junk.ct", "JUNKJUNK");
  EXPECT_EQ(ct_open_update(&ct, dir.path().c_str(), "junk.ct"), CT_E_MAGIC);
  EXPECT_EQ(ct_open_update(&ct, dir.path().c_str(), "absent.ct"), CT_E_OPEN);
  EXPECT_EQ(ct_open_update(&ct, dir.path().c_str(), nullptr), CT_E_NULL);
  EXPECT_EQ(ct.open, nullptr);
}

TEST_F(CtRewrite, AFailedRewriteLeavesTheOriginalFileUnchangedAndTheHandleOpen) {
  const std::string bytes =
      ct_bytes(0x300, {table("FIRST", "H1", {"a1"}), table("SECOND", "", {"b1", "b2"})}, true);
  dir.write("t.ct", bytes);
  ASSERT_EQ(ct_open_update(&ct, dir.path().c_str(), "t.ct"), 0);
  // The new file may not grow past 40 bytes: its writes fail part way through.
  signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // The header and two directory entries alone need 8 + 2 * 28 = 64 bytes, so 40 cannot be enough.
  // Only the soft limit is lowered, which allows it to be raised again.
  small.rlim_cur = 40;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int32_t rc = ct_close(&ct);
  // The limit holds for the whole process, so it is lifted before the checks, which may write
  // output of their own.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(rc, CT_E_WRITE);
  EXPECT_EQ(read_file(dir / "t.ct"), bytes);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"t.ct"});
  // Still open: once the cause is gone the same handle writes the file.
  ASSERT_NE(ct.open, nullptr);
  ASSERT_EQ(ct_close(&ct), 0);
  EXPECT_EQ(read_file(dir / "t.ct"), ct_bytes(0x300, {table("FIRST", "H1", {"a1"}), table("SECOND", "", {"b1", "b2"})}));
}

TEST_F(CtRewrite, ADamagedFileIsRefusedForUpdate) {
  // The last table claims more records than the file holds.
  std::string bytes = ct_bytes(0x300, {table("FIRST", "", {"a1"}), table("SECOND", "", {"b1", "b2"})});
  // Skips the 8-byte header and the first 28-byte entry to reach the record count of the second
  // table, which goes from 2 to 9.
  bytes[8 + 28 + 24] = 9;
  dir.write("t.ct", bytes);
  EXPECT_EQ(ct_open_update(&ct, dir.path().c_str(), "t.ct"), CT_E_READ);
  EXPECT_EQ(ct.open, nullptr);
  // A data offset inside the directory.
  bytes = ct_bytes(0x300, {table("FIRST", "", {"a1"})});
  // Byte 12 of the entry starts the data offset. With one table the data cannot begin before 8 +
  // 28 = 36, and 4 points into the file header.
  bytes[8 + 12] = 4;
  dir.write("t.ct", bytes);
  EXPECT_EQ(ct_open_update(&ct, dir.path().c_str(), "t.ct"), CT_E_READ);
  EXPECT_EQ(read_file(dir / "t.ct"), bytes);
}

TEST_F(CtRewrite, ACreateIntoAMissingDirectoryFailsAtCloseUntilTheDirectoryExists) {
  // The create succeeds because it does not touch the disk yet; the missing directory is noticed
  // at the close. The handle survives that failure, so the second close can write the bare 8-byte
  // header.
  ASSERT_EQ(ct_create(&ct, (dir / "later").c_str(), "new.ct"), 0);
  EXPECT_EQ(ct_close(&ct), CT_E_OPEN);
  EXPECT_TRUE(names_in(dir.path()).empty());
  dir.mkdir("later");
  ASSERT_EQ(ct_close(&ct), 0);
  EXPECT_EQ(read_file(dir / "later/new.ct").size(), 8u);
}

}  // namespace
