// The deep copy's scratch database: an SQLite 3 file that exists, its table Records as the
// contract makes it, statements, a table's recordset adding rows and a query's recordset reading
// them; the files that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "com/basic.h"
#include "com/error.h"
#include "dao/dao.h"
#include "dao/errors.h"
#include "temp_dir.h"

namespace {

// Turns a thrown com::Error into its number and a normal return into 0, so that an expected
// failure is checked by one comparison; other exceptions pass through.
int32_t error_of(const std::function<void()> &call) {
  try {
    call();
  } catch (const com::Error &error) {
    return error.number();
  }
  return 0;
}

class ScratchDatabase : public ::testing::Test {
 protected:
  // CreateDeepCopyScratch raises unless the path is still free, which the fresh directory of each
  // test ensures.
  ScratchDatabase() { dao::CreateDeepCopyScratch(file_); }

  std::unique_ptr<dao::Database> open() { return dao::DBEngine::Instance().Workspaces(0).OpenDatabase(file_); }

  // Must stay declared before file_, whose initializer uses it.
  TempDir dir_;
  std::string file_ = dir_ / "scratch.mdb";
};

TEST_F(ScratchDatabase, RowsAddedThroughTheTableAreReadBackInTheQuerysOrder) {
  auto database = open();
  database->Execute("delete from records");
  auto records = database->OpenRecordset("Records");
  EXPECT_TRUE(records->Eof());
  const std::vector<std::string> columns{"CDBName",         "Level",     "FieldValues", "SelectionValues",
                                         "FieldAttributes", "RowNumber", "Sequence"};
  EXPECT_EQ(columns, records->FieldNames());
  struct Row {
    const char *table;
    int32_t level;
    const char *selection;
    // A Variant, not a number, so that PARENT can carry a null.
    com::Variant sequence;
  };
  // Both CHILD rows agree in level and selection and differ only in case, and the one with the
  // higher Sequence is added first, so the query must reorder them.
  for (const Row &row : {Row{"child", 2, "GROUP=G1", com::Variant(20)}, Row{"CHILD", 2, "GROUP=G1", com::Variant(10)},
                         Row{"PARENT", 1, "", com::Variant::null()}, Row{"AUNT", 2, "x=a%2Cb", com::Variant(5)}}) {
    records->AddNew();
    records->SetField("CDBName", com::Variant(std::string(row.table)));
    records->SetField("level", com::Variant(row.level));
    records->SetField("SelectionValues", com::Variant(std::string(row.selection)));
    records->SetField("FieldValues", com::Variant(std::string(5000, 'v')));
    records->SetField("Sequence", row.sequence);
    records->Update();
  }
  // No AddNew is pending here, yet the unknown name is what gets reported.
  EXPECT_EQ(dao::daoItemNotFound, error_of([&] { records->SetField("NoSuch", com::Variant(1)); }));
  // The last Update in the loop ended its AddNew, so another needs a new one.
  EXPECT_EQ(dao::daoUpdateWithoutAddNew, error_of([&] { records->Update(); }));
  records->Close();

  auto count = database->OpenRecordset("SELECT Count(Records.CDBName) AS CountOfCDBName FROM Records;");
  count->MoveFirst();
  EXPECT_EQ(4, com::CLng(count->Field("countofcdbname")));
  auto rows = database->OpenRecordset(
      "SELECT Records.* From Records ORDER BY Records.CDBName, Records.Level, Records.SelectionValues, "
      "Records.Sequence;");
  std::string order;
  for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
    const com::Variant sequence = rows->Field("Sequence");
    order += com::CStr(rows->Field("CDBName")) + ":" + (sequence.is_null() ? "" : com::CStr(sequence)) + " ";
  }
  // With case ignored, Sequence decides between the CHILD rows, 10 before 20. A byte order would
  // put "child" after PARENT. The null leaves nothing after PARENT's colon.
  EXPECT_EQ("AUNT:5 CHILD:10 child:20 PARENT: ", order);
  rows->MoveFirst();
  // The long text must come back whole, not cut to a short column width.
  EXPECT_EQ(5000u, com::CStr(rows->Field("FieldValues")).size());
  // Rows can be added through a table's recordset, but not through a query's.
  EXPECT_EQ(dao::daoNotUpdatable, error_of([&] { rows->AddNew(); }));

  // A statement empties the table; other tables of the file stay.
  database->Execute("CREATE TABLE Mine (x TEXT)");
  database->Execute("delete from records");
  EXPECT_TRUE(database->OpenRecordset("Records")->Eof());
  // Mine never had rows; that it opens at all shows it is still there, as a lost table would raise
  // daoNoSuchTable.
  EXPECT_TRUE(database->OpenRecordset("Mine")->Eof());
}

TEST_F(ScratchDatabase, FilesThatCannotBeUsed) {
  auto &workspace = dao::DBEngine::Instance().Workspaces(0);
  EXPECT_EQ(dao::daoFileNotFound, error_of([&] { workspace.OpenDatabase(dir_ / "missing.mdb"); }));
  // SQLite can create a missing file on opening; a failed open must not leave one behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.mdb"));
  dir_.write("text.mdb", std::string(200, 'x'));
  // SQLite itself doesn't read a file's header until first use, so an error already at
  // OpenDatabase means that the content is checked there.
  EXPECT_EQ(dao::daoNotADatabase, error_of([&] { workspace.OpenDatabase(dir_ / "text.mdb"); }));
  // A file of zero bytes is a valid SQLite database without tables: it opens, and only the use of
  // a table fails.
  dir_.write("empty.mdb", "");
  auto empty = workspace.OpenDatabase(dir_ / "empty.mdb");
  EXPECT_EQ(dao::daoNoSuchTable, error_of([&] { empty->OpenRecordset("Records"); }));
  EXPECT_EQ(dao::daoNoSuchTable, error_of([&] { empty->Execute("delete from records"); }));
  // The contract's file is made only where there is none.
  EXPECT_EQ(dao::daoFileNotFound, error_of([&] { dao::CreateDeepCopyScratch(file_); }));
  auto database = open();
  EXPECT_EQ(dao::daoNotSupported, error_of([&] { database->OpenEqualsQuery("Records", "CDBName", "x"); }));
  database->Close();
  // The object outlives its Close and answers later calls with an error.
  EXPECT_EQ(dao::daoObjectClosed, error_of([&] { database->Execute("delete from records"); }));
}

}  // namespace
