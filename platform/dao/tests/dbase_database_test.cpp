// A directory of dBASE IV tables read through the engine: the equals query, the fields of its
// rows, and the errors a Basic client knows, an exclusive table held by another process among them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "com/basic.h"
#include "com/error.h"
#include "dao/dao.h"
#include "dao/errors.h"
#include "dbase/dbase.h"
#include "temp_dir.h"

namespace {

using Texts = std::vector<std::string>;

// Fixture whose tests each work in a fresh temporary directory. write_table fills it through the
// table engine itself, open reads it back as a database, and displays and error_of turn results
// into plain values that one EXPECT_EQ can compare.
class DbaseDirectory : public ::testing::Test {
 protected:
  // NDISP.DBF of (DOMAIN, DISPLAY) rows; the rows named in deleted are marked deleted.
  void write_table(const std::string &file, const std::vector<std::pair<std::string, std::string>> &rows,
                   const std::vector<int> &deleted = {}) {
    // The engine wants one context per process, so every call shares this one, started on first
    // use. With safety off, d4create may replace an existing file.
    static dbase::Code4 context = [] {
      dbase::Code4 made;
      dbase::code4init(&made);
      made.safety = false;
      return made;
    }();
    // DOMAIN is eight wide and f4assign pads with blanks, so "SHARED" and "SHARED " are stored as
    // the same eight bytes. The null name ends the list.
    const dbase::Field4Info fields[] = {{"DOMAIN", 'C', 8, 0}, {"DISPLAY", 'C', 32, 0}, {"WIDTH", 'N', 5, 0},
                                        {nullptr, 0, 0, 0}};
    dbase::Data4 *data = dbase::d4create(&context, (dir_ / file).c_str(), fields, nullptr);
    // A failed ASSERT leaves only this helper; the calling test goes on without its table.
    ASSERT_NE(nullptr, data);
    for (size_t i = 0; i < rows.size(); ++i) {
      dbase::d4append_start(data);
      dbase::f4assign(dbase::d4field(data, "DOMAIN"), rows[i].first.c_str());
      dbase::f4assign(dbase::d4field(data, "DISPLAY"), rows[i].second.c_str());
      // Only the first row gets a WIDTH; the others keep the blanks of d4append_start, which the
      // query test expects to read as null.
      if (i == 0) dbase::f4assign_long(dbase::d4field(data, "WIDTH"), 640);
      dbase::d4append(data);
      for (int d : deleted) {
        // d4append made the new record current, so the mark lands on row i. The record stays in
        // the file.
        if (d == static_cast<int>(i)) dbase::d4delete(data);
      }
    }
    dbase::d4close(data);
  }

  std::unique_ptr<dao::Database> open(bool exclusive = true) {
    return dao::DBEngine::Instance().Workspaces(0).OpenDatabase(dir_.path(), exclusive, false, "dBASE IV;");
  }

  static Texts displays(dao::Recordset &rows) {
    Texts found;
    // MoveFirst on an empty recordset raises daoNoCurrentRecord, so no rows must be answered
    // before it.
    if (rows.Eof()) return found;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) found.push_back(com::CStr(rows.Field("display")));
    return found;
  }

  // Answers the number of the com::Error that the call throws, or 0 when it returns normally;
  // other exceptions pass through.
  static int32_t error_of(const std::function<void()> &call) {
    try {
      call();
    } catch (const com::Error &error) {
      return error.number();
    }
    return 0;
  }

  TempDir dir_;
};

TEST_F(DbaseDirectory, TheQueryFindsTheRowsOfAValueInRecordOrderAsTextIsCompared) {
  // Index 3 marks GONE as deleted. Of the five rows, SHARED must then find records 1, 3 and 5:
  // PLANT, BOILER and TANKS, since neither case nor trailing blanks count.
  write_table("ndisp.dbf", {{"SHARED", "PLANT"}, {"USER", "MINE"}, {"shared", "BOILER"}, {"SHARED", "GONE"},
                            {"SHARED ", "TANKS"}},
              {3});
  auto database = open();
  struct Case {
    std::string domain;
    Texts expected;
  };
  // The last case holds both kinds of quote: they must be compared as plain characters and find
  // nothing, not raise an error.
  for (const Case &c : std::vector<Case>{{"SHARED", {"PLANT", "BOILER", "TANKS"}},
                                         {"Shared   ", {"PLANT", "BOILER", "TANKS"}},
                                         {"USER", {"MINE"}},
                                         {"NONE", {}},
                                         {"SH'ARED\"", {}}}) {
    auto rows = database->OpenEqualsQuery("NDISP", "Domain", c.domain);
    EXPECT_EQ(c.expected, displays(*rows)) << c.domain;
    rows->Close();
  }
  auto rows = database->OpenEqualsQuery("ndisp", "DOMAIN", "SHARED");
  rows->MoveFirst();
  EXPECT_EQ(640.0, com::CDbl(rows->Field("WIDTH")));
  rows->MoveNext();
  EXPECT_TRUE(rows->Field("WIDTH").is_null());
  // An unknown column raises without moving the position; the two moves below still count from
  // BOILER, to TANKS and then past the end.
  EXPECT_EQ(dao::daoItemNotFound, error_of([&] { rows->Field("NOSUCH"); }));
  rows->MoveNext();
  rows->MoveNext();
  EXPECT_TRUE(rows->Eof());
  // DISPLAY exists, so the error here comes from the position at the end alone.
  EXPECT_EQ(dao::daoNoCurrentRecord, error_of([&] { rows->Field("DISPLAY"); }));
  EXPECT_EQ(dao::daoNoCurrentRecord, error_of([&] { rows->MoveNext(); }));
  EXPECT_EQ(dao::daoNoCurrentRecord, error_of([&] { database->OpenEqualsQuery("NDISP", "DOMAIN", "X")->MoveFirst(); }));
  database->Close();
}

TEST_F(DbaseDirectory, DirectoriesTablesAndConnectStringsThatCannotBeUsed) {
  write_table("NDISP.DBF", {{"SHARED", "PLANT"}});
  dir_.write("broken.dbf", "not a table");
  auto &workspace = dao::DBEngine::Instance().Workspaces(0);
  EXPECT_EQ(dao::daoFileNotFound, error_of([&] { workspace.OpenDatabase(dir_ / "missing", true, false, "dBASE IV;"); }));
  EXPECT_EQ(dao::daoNoInstallableISAM, error_of([&] { workspace.OpenDatabase(dir_.path(), true, false, "Text;"); }));
  EXPECT_EQ(dao::daoItemNotFound, error_of([] { dao::DBEngine::Instance().Workspaces(1); }));
  auto database = open();
  // The directory opened although broken.dbf lies in it: a table's own errors appear only when a
  // query names it.
  EXPECT_EQ(dao::daoNoSuchTable, error_of([&] { database->OpenEqualsQuery("OTHER", "DOMAIN", "SHARED"); }));
  EXPECT_EQ(dao::daoNoSuchTable, error_of([&] { database->OpenEqualsQuery("../NDISP", "DOMAIN", "SHARED"); }));
  EXPECT_EQ(dao::daoUnrecognizedFormat, error_of([&] { database->OpenEqualsQuery("broken", "DOMAIN", "SHARED"); }));
  EXPECT_EQ(dao::daoItemNotFound, error_of([&] { database->OpenEqualsQuery("ndisp", "NOSUCH", "SHARED"); }));
  // The failed queries leave the database usable. The temporary recordset lives until the end of
  // the full expression, long enough for displays.
  EXPECT_EQ(Texts{"PLANT"}, displays(*database->OpenEqualsQuery("ndisp", "DOMAIN", "SHARED")));
}

TEST_F(DbaseDirectory, AnExclusiveTableHeldByAnotherProcessFailsAtOnceAndIsFreeAfterItsClose) {
  write_table("ndisp.dbf", {{"SHARED", "PLANT"}});
  // The child reports to the parent over ready, the parent releases the child over done; index 0
  // is the reading end, 1 the writing end.
  int ready[2], done[2];
  ASSERT_EQ(0, ::pipe(ready));
  ASSERT_EQ(0, ::pipe(done));
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  // The child must end in _exit: returning from here would run the fixture's teardown and the
  // remaining tests in a second process.
  if (holder == 0) {
    auto database = open();
    // The recordset is dropped at once, yet the table must stay held: the hold lasts until the
    // database closes.
    database->OpenEqualsQuery("NDISP", "DOMAIN", "SHARED");
    char byte = 'r';
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(done[0], &byte, 1);
    database->Close();
    (void)!::write(ready[1], &byte, 1);
    ::_exit(0);
  }
  char byte = 0;
  // Blocks until the child has the table open, so the refusal below doesn't depend on timing.
  ASSERT_EQ(1, ::read(ready[0], &byte, 1));
  const auto started = std::chrono::steady_clock::now();
  auto database = open();
  EXPECT_EQ(dao::daoTableInUse, error_of([&] { database->OpenEqualsQuery("NDISP", "DOMAIN", "SHARED"); }));
  // The engine's lock_wait setting would retry a refused lock every 200 ms without limit; the
  // bound shows that the refusal comes without such a wait.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  // A shared open reads it all the same.
  EXPECT_EQ(Texts{"PLANT"}, displays(*open(false)->OpenEqualsQuery("NDISP", "DOMAIN", "SHARED")));

  // Lets the child close its database; its second byte, read next, comes only after that Close, so
  // the table is free by then.
  ASSERT_EQ(1, ::write(done[1], &byte, 1));
  ASSERT_EQ(1, ::read(ready[0], &byte, 1));
  // Uses the same database object that was refused before: the failure must not stick to it.
  EXPECT_EQ(Texts{"PLANT"}, displays(*database->OpenEqualsQuery("NDISP", "DOMAIN", "SHARED")));
  int status = 0;
  ::waitpid(holder, &status, 0);
  // Zero means that the child left through _exit(0); a crash or a signal would give another
  // status.
  EXPECT_EQ(0, status);
}

}  // namespace
