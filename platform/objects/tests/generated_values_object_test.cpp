/*
 * Checks the object that supplies the value of instance n from a described data source and tells
 * when the data has ended. Each source is set up by property name on a cTemplateReplication object
 * and handed over as its text form. The Kind setting picks the source: 1 a number series, 2 a text
 * file, 3 a workbook range, 4 a database table or query, 5 a constant. The derived fixtures add
 * builders for workbook and database sources, while reading goes through the same helpers. File
 * contents stay in the values object between calls until Reset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <utility>

#include "ado/command.h"
#include "ado/connection.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "interfaces/template_data.h"
#include "temp_dir.h"

namespace {

using Settings = std::initializer_list<std::pair<const char *, com::Variant>>;

// Holds the values object and a temporary folder. GoogleTest builds a new fixture for each test,
// so file contents kept by one test's object do not reach the next.
class GeneratedValuesObject : public com::testing::ComTest {
 protected:
  com::Ptr<qv::IGeneratedValues> values_ = com::create<qv::IGeneratedValues>("QorvCDBObjects.cGeneratedValues");
  TempDir dir_;

  // The text form of a data source with these settings.
  static std::string data_source(Settings settings) {
    com::Variant source = com::CreateObject("QorvCDBObjects.cTemplateReplication");
    // Settings are assigned late-bound in the order given; a property left out keeps whatever the
    // new object starts with.
    for (const auto &[name, value] : settings) com::let(source, name, value);
    return com::CStr(com::get(source, "TextForm"));
  }

  // The values of instances 1, 2 ... up to the first at the end of the data (at most 20).
  std::vector<std::string> values_until_end(const std::string &text_form) {
    std::vector<std::string> out;
    // The end is asked for before each value, so a source without data gives an empty list. The
    // limit of 20 stops the loop for a source that never ends.
    for (int32_t n = 1; n <= 20 && !values_->EndOfData(text_form, n, com::Variant()); ++n) {
      out.push_back(values_->Value(text_form, n, com::Variant()));
    }
    return out;
  }

  // The error number of Value, 0 when it answers.
  int32_t value_error(const std::string &text_form, std::string *description = nullptr) {
    // Asks for instance 1. The description is written just when an error is caught, so the
    // caller's string is otherwise left as it was.
    try {
      values_->Value(text_form, 1, com::Variant());
    } catch (const com::Error &e) {
      if (description != nullptr) *description = e.description();
      return e.number();
    }
    return 0;
  }
};

using Texts = std::vector<std::string>;

TEST_F(GeneratedValuesObject, SeriesRunsFromItsStartByItsStepUpToItsEnd) {
  // Instance n is the start plus n - 1 steps, and the end itself belongs to the series: 10 to 0 by
  // -5 gives 10, 5, 0. The sign of the step decides which side counts as past the end, so 3 to 1
  // by 1 has no values. Prefix and suffix are put around the number.
  const struct {
    const char *prefix, *from, *to, *step, *suffix;
    Texts values;
  } cases[] = {
      {"T", "1", "5", "2", "", {"T1", "T3", "T5"}},
      {"", "10", "0", "-5", "", {"10", "5", "0"}},
      {"", "1", "3", "", "A", {"1A", "2A", "3A"}},   // no step counts as 1
      {"", "1", "3", "0", "", {"1", "2", "3"}},
      {"V", "0.5", "1", "0.25", "", {"V0.5", "V0.75", "V1"}},
      {"", "3", "1", "1", "", {}},                   // past its end at once
  };
  for (const auto &c : cases) {
    const std::string text = data_source({{"Kind", int32_t{1}}, {"Prefix", c.prefix}, {"FromValue", c.from},
                                          {"ToValue", c.to}, {"StepValue", c.step}, {"Suffix", c.suffix}});
    EXPECT_EQ(values_until_end(text), c.values) << text;
  }
  // Without a ToValue the series has no end. With the default step of 1, instance 100000 is 7 +
  // 99999 = 100006.
  const std::string endless = data_source({{"Kind", int32_t{1}}, {"FromValue", "7"}});
  EXPECT_FALSE(values_->EndOfData(endless, 100000, com::Variant()));
  EXPECT_EQ(values_->Value(endless, 100000, com::Variant()), "100006");
  // Instances count from 1, so 0 is reported as the end even for an endless series.
  EXPECT_TRUE(values_->EndOfData(endless, 0, com::Variant()));
}

TEST_F(GeneratedValuesObject, EnteredValuesAndConstantsNeverEndAndFunctionsNeverRun) {
  const std::string entered = data_source({{"Static", int16_t{1}}});
  const std::string constant = data_source({{"Kind", int32_t{5}}, {"ConstantValue", "42"}, {"Scope", int32_t{2}}});
  // 5000 lies far beyond the first instances, to show that neither source runs out.
  for (int32_t n : {1, 2, 5000}) {
    EXPECT_EQ(values_->Value(entered, n, com::Variant()), "");
    EXPECT_FALSE(values_->EndOfData(entered, n, com::Variant()));
    EXPECT_EQ(values_->Value(constant, n, com::Variant("ignored")), "42");
    EXPECT_FALSE(values_->EndOfData(constant, n, com::Variant()));
  }

  // The described function would create this file by "touch" if it ran, so its absence at the end
  // shows that nothing was started.
  const std::string marker = dir_ / "ran";
  for (int32_t kind : {6, 7, -1}) {
    const std::string function = data_source({{"Kind", kind}, {"FunctionName", "touch"},
                                              {"FunctionNumParameters", int16_t{1}},
                                              {"FunctionParameters", marker}, {"FunctionScriptType", "sh"}});
    // A function source raises no error: it gives an empty text and is at its end from the first
    // instance, which stops a loop over instances at once.
    EXPECT_EQ(values_->Value(function, 1, com::Variant()), "");
    EXPECT_TRUE(values_->EndOfData(function, 1, com::Variant()));
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(GeneratedValuesObject, TextFileGivesAFieldOfEachLineFromItsBeginLine) {
  // The lines end partly in CR LF and partly in LF, and the quoted fields hold a comma and doubled
  // quotes. The name is written as Tags.CSV but asked for in other cases below, so the file has to
  // be found regardless of case.
  dir_.write("Tags.CSV",
             "Tag,Desc,Unit\r\n"
             "P1,\"Pump, north\",m3\r\n"
             "P2,Pump south\r\n"
             "P3,\"Say \"\"hi\"\"\",x\n");
  const std::string field2 = data_source({{"Kind", int32_t{2}}, {"FileName", dir_ / "tags.csv"},
                                          {"BeginLine", int32_t{2}}, {"FieldNumber", int32_t{2}}});
  EXPECT_EQ(values_until_end(field2), (Texts{"Pump, north", "Pump south", "Say \"hi\""}));
  EXPECT_TRUE(values_->EndOfData(field2, 4, com::Variant()));
  EXPECT_EQ(values_->Value(field2, 4, com::Variant()), "");

  const struct {
    int32_t begin, field;
    const char *delimiter;
    Texts values;
  } cases[] = {
      {0, 0, "", {"Tag,Desc,Unit", "P1,\"Pump, north\",m3", "P2,Pump south", "P3,\"Say \"\"hi\"\"\",x"}},
      {3, 3, ",", {"", "x"}},           // a line with fewer fields gives ""
      {2, 2, " ", {"north\",m3", "south", "hi\"\"\",x"}},   // "" closes a quoted field at once
      {9, 1, "", {}},
  };
  for (const auto &c : cases) {
    const std::string text = data_source({{"Kind", int32_t{2}}, {"FileName", dir_ / "TAGS.csv"},
                                          {"BeginLine", c.begin}, {"FieldNumber", c.field},
                                          {"Delimiter", c.delimiter}});
    EXPECT_EQ(values_until_end(text), c.values) << text;
  }
}

TEST_F(GeneratedValuesObject, FilesAreReadOncePerBatchUntilReset) {
  dir_.write("list.txt", "old1\r\nold2\r\n");
  // With neither a begin line nor a field number set, each whole line is a value.
  const std::string text = data_source({{"Kind", int32_t{2}}, {"FileName", dir_ / "list.txt"}});
  EXPECT_EQ(values_until_end(text), (Texts{"old1", "old2"}));
  dir_.write("list.txt", "new1\r\nnew2\r\nnew3\r\n");
  // The file on disk has changed, but the object still answers from its first reading, so one
  // batch sees the same data throughout. Reset drops that copy and the next call reads the file
  // again.
  EXPECT_EQ(values_until_end(text), (Texts{"old1", "old2"}));
  values_->Reset();
  EXPECT_EQ(values_until_end(text), (Texts{"new1", "new2", "new3"}));
}

TEST_F(GeneratedValuesObject, MissingDataFileRaisesFiftyThreeAndIsAtItsEnd) {
  const std::string missing = dir_ / "nowhere/tags.csv";
  const std::string text = data_source({{"Kind", int32_t{2}}, {"FileName", missing}});
  std::string description;
  EXPECT_EQ(value_error(text, &description), 53);
  // The message must name the file that was looked for.
  EXPECT_NE(description.find(missing), std::string::npos) << description;
  // A missing file raises an error in Value but just counts as the end here.
  EXPECT_TRUE(values_->EndOfData(text, 1, com::Variant()));
  // A directory is no data file either.
  EXPECT_EQ(value_error(data_source({{"Kind", int32_t{2}}, {"FileName", dir_.path()}})), 53);
  // A text form that does not read is refused by both.
  EXPECT_EQ(value_error("DS1;Kind=x"), 5);
  // Unlike a missing file, an unreadable text form makes EndOfData raise too.
  EXPECT_THROW(values_->EndOfData("PR1", 1, com::Variant()), com::Error);
}

// Adds sources that read one column of a cell range in the workbook from the test data folder,
// whose path comes from a macro set by the build.
class SpreadsheetValues : public GeneratedValuesObject {
 protected:
  static std::string workbook() { return std::string(QV_OBJECTS_TEST_DATA) + "/pumps.xls"; }
  static std::string sheet_source(const std::string &file, const char *range, com::Variant column) {
    return data_source({{"Kind", int32_t{3}}, {"FileName", file}, {"Range", range}, {"Column", std::move(column)}});
  }
};

TEST_F(SpreadsheetValues, ColumnOfARangeGivesTextsAndNumbersRowByRow) {
  // A letter names a column of the sheet, a number counts within the range: in B2:C4 both "C" and
  // "2" mean column C. An empty column means the first of the range. Sheet names and letters match
  // in any case, dollar signs are accepted and the corners may come in either order. The literal
  // is split after \xFC because the following d would otherwise be read as another hex digit.
  const struct {
    const char *range;
    com::Variant column;
    Texts values;
  } cases[] = {
      {"Sheet1!B2:C4", com::Variant("C"), {"10", "2.5", "-7"}},
      {"Sheet1!B2:C4", com::Variant("2"), {"10", "2.5", "-7"}},
      {"sheet1!$B$2:$C$4", com::Variant(""), {"Pump 1", "Pumpe S\xFC" "d", ""}},
      {"C4:B2", com::Variant("b"), {"Pump 1", "Pumpe S\xFC" "d", ""}},   // the first sheet
      {"A1:A6", com::Variant(""), {"Tag", "P1", "P2", "P3", "", ""}},     // past the sheet: empty cells
      {"'Spare'!A1", com::Variant(""), {"spare"}},
  };
  for (const auto &c : cases) {
    const std::string text = sheet_source(workbook(), c.range, c.column);
    EXPECT_EQ(values_until_end(text), c.values) << c.range << " " << com::CStr(c.column);
  }
  // B2:C4 has three rows, so instance 4 is the first past the end.
  EXPECT_TRUE(values_->EndOfData(sheet_source(workbook(), "Sheet1!B2:C4", com::Variant("C")), 4, com::Variant()));
}

TEST_F(SpreadsheetValues, WhatIsNoWorkbookOrNoRangeOfItIsRefused) {
  dir_.write("fake.xls", "Tag,Desc\r\n");
  // A file that exists but is no workbook gives error 5, a missing one 53. Column "3" fails
  // because B to C is two columns wide, A0 because rows start at 1, and "'Sheet1!A1" because its
  // quote is never closed. IW is column 257, while an .xls sheet ends at IV, column 256.
  const struct {
    std::string file;
    const char *range, *column;
    int32_t error;
  } cases[] = {
      {dir_ / "fake.xls", "A1:A2", "", 5},
      {dir_ / "none.xls", "A1:A2", "", 53},
      {workbook(), "Sheet1!B2:C4", "D", 5},   // a column outside the range
      {workbook(), "Sheet1!B2:C4", "3", 5},
      {workbook(), "Nosheet!A1", "", 5},
      {workbook(), "A0:B2", "", 5},
      {workbook(), "IW1", "", 5},            // past the last column of a sheet
      {workbook(), "'Sheet1!A1", "", 5},
      {workbook(), "", "", 5},
  };
  for (const auto &c : cases) {
    const std::string text = sheet_source(c.file, c.range, com::Variant(c.column));
    EXPECT_EQ(value_error(text), c.error) << c.file << " " << c.range << " " << c.column;
    EXPECT_TRUE(values_->EndOfData(text, 1, com::Variant()));
  }
}

// Adds a small database with one table and sources that read it through a connection string.
class QueryValues : public GeneratedValuesObject {
 protected:
  std::string database_;

  void SetUp() override {
    // The folder name holds a semicolon, which also separates the parts of a connection string.
    // The braces around the DBQ value are what keep the path in one piece.
    dir_.mkdir("plant;1");
    database_ = dir_ / "plant;1/pumps.mdb";
    ado::Connection connection;
    connection.CreateDatabase(database_);
    ado::Command(connection, "CREATE TABLE Pumps (Name TEXT COLLATE NOCASE, Flow REAL)").Execute();
    // The rows are inserted in neither ascending nor descending order, so a sorted result can be
    // told from the stored order. Alpha has no flow, to cover a null.
    for (const auto &[name, flow] : {std::pair{"Bravo", com::Variant(2.5)}, std::pair{"Alpha", com::Variant()},
                                     std::pair{"Charlie", com::Variant(int32_t{7})}}) {
      ado::Command(connection, "INSERT INTO Pumps (Name, Flow) VALUES (?, ?)").Append(name).Append(flow).Execute();
    }
  }

  std::string connection_string() const {
    return "Driver={Microsoft Access Driver (*.mdb)};DBQ={" + database_ + "};UID=admin;PWD=s3cret";
  }
  std::string query_source(const char *query, const char *field) const {
    return data_source({{"Kind", int32_t{4}}, {"FileName", connection_string()}, {"Range", query}, {"Column", field}});
  }
  // Counts the rows on a connection of its own, opened for reading, so the answer comes from the
  // database and not from the values object.
  int32_t pump_count() const {
    ado::Connection connection;
    connection.Open(database_, ado::adModeRead);
    return com::CLng(ado::Command(connection, "SELECT COUNT(*) FROM Pumps").Execute().Fields().Item(0).Value());
  }
};

TEST_F(QueryValues, TableOrSelectGivesAFieldOfEachRow) {
  // A plain name reads that table, a text that begins with SELECT runs as a query, even in lower
  // case after blanks. An empty field means the first column, names match in any case, and a null
  // flow gives "".
  const struct {
    const char *query, *field;
    Texts values;
  } cases[] = {
      {"Pumps", "Name", {"Bravo", "Alpha", "Charlie"}},
      {"pumps", "flow", {"2.5", "", "7"}},
      {"SELECT Name FROM Pumps ORDER BY Name DESC", "", {"Charlie", "Bravo", "Alpha"}},
      {"  select Flow, Name from Pumps where Flow > 3", "NAME", {"Charlie"}},
  };
  for (const auto &c : cases) EXPECT_EQ(values_until_end(query_source(c.query, c.field)), c.values) << c.query;
}

TEST_F(QueryValues, OnlyOneSelectRunsAndNoMessageShowsThePassword) {
  // Other statements are refused, and so is a second one after a semicolon. The fourth entry
  // closes a quoted table name early to append a statement. "Selection" starts with the letters of
  // SELECT but has to be taken as a table name, and no such table exists.
  const struct {
    const char *query, *field;
  } refused[] = {
      {"DELETE FROM Pumps", ""},
      {"SELECT 1; DELETE FROM Pumps", ""},
      {"SELECT Name FROM Pumps; DROP TABLE Pumps", ""},
      {"Pumps\"; DELETE FROM \"Pumps", ""},
      {"Selection", ""},
      {"Pumps", "Missing"},
      {"", ""},
  };
  for (const auto &c : refused) {
    const std::string text = query_source(c.query, c.field);
    std::string description;
    EXPECT_EQ(value_error(text, &description), 5) << c.query;
    EXPECT_EQ(description.find("s3cret"), std::string::npos) << description;
    EXPECT_TRUE(values_->EndOfData(text, 1, com::Variant()));
  }
  // The three rows from SetUp are still there, so none of the refused texts deleted anything.
  EXPECT_EQ(pump_count(), 3);

  std::string description;
  // A connection string naming a database that does not exist gives 53, like a missing file; one
  // without any DBQ part gives 5. Neither message may repeat the password.
  const std::string missing = data_source({{"Kind", int32_t{4}},
                                           {"FileName", "DBQ=" + dir_ / "none.mdb" + ";PWD=s3cret"},
                                           {"Range", "Pumps"}});
  EXPECT_EQ(value_error(missing, &description), 53);
  EXPECT_EQ(description.find("s3cret"), std::string::npos) << description;
  EXPECT_EQ(value_error(data_source({{"Kind", int32_t{4}}, {"FileName", "PWD=s3cret"}, {"Range", "Pumps"}}),
                        &description), 5);
  EXPECT_EQ(description.find("s3cret"), std::string::npos) << description;
}

}  // namespace
