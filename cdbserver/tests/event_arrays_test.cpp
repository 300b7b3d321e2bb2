// The server's procedures behind the rename, on the server object in the test process: the
// field-change arrays of a row, the cross references of exactly one tag name, and the rows of
// references that are gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "dbase/dbase.h"
#include "table_filler.h"
#include "tables_fixture.h"

namespace {

using com::Variant;
using Lines = std::vector<std::string>;

class RenameProcedures : public cdbserver::testing::Tables {
 protected:
  // The first row of LOGDEF of SHARED, positioned.
  int32_t logdef_row() {
    int32_t status = 0;
    const int32_t table = open(path("LOGGING", "SHARED", {{"LOGDEF"}}), &status);
    EXPECT_EQ(0, status);
    return table;
  }
  std::string application() { return app(); }
};

// Row k of column c of a two-dimensional array, as text.
std::string at(const Variant &array, int32_t row, int32_t column) {
  return com::CStr(array.array().get({row, column}));
}

TEST_F(RenameProcedures, AFieldChangeArrayHasTheValuesNowThenTheValuesAfterInRow3) {
  int32_t table = logdef_row();
  int32_t dimension = 0;
  const Variant before = server_->FormatEventArr(table, dimension);
  EXPECT_EQ(2, dimension);
  const com::Array &columns = before.array();
  ASSERT_EQ(3, columns.ubound(1));
  bool without_tags = false;
  com::Ptr<qv::IFields> no_fields;
  const Variant row = server_->RetrieveFields(table, Variant::missing(), without_tags, no_fields);
  ASSERT_EQ(row.array().ubound(2), columns.ubound(2));
  for (int32_t k = 1; k <= columns.ubound(2); ++k) {
    EXPECT_EQ(at(row, 1, k), at(before, 1, k));
    EXPECT_EQ(at(row, 2, k), at(before, 2, k));
    EXPECT_TRUE(columns.get({3, k}).is_empty());
  }

  const Variant after = server_->FormatEventArr(table, dimension, before);
  EXPECT_EQ(3, dimension);
  for (int32_t k = 1; k <= columns.ubound(2); ++k) EXPECT_EQ(at(row, 2, k), at(after, 3, k)) << k;
  EXPECT_TRUE(before.array().get({3, 1}).is_empty()) << "the given array is copied";
}

TEST_F(RenameProcedures, AnArrayOfMoreColumnsGetsOnlyTheCommonOnesAndANameThatDiffersIs528) {
  int32_t table = logdef_row();
  int32_t dimension = 0;
  Variant wider = server_->FormatEventArr(table, dimension);
  const int32_t fields = wider.array().ubound(2);
  wider.array().redim_preserve({{0, 3}, {0, fields + 2}});
  wider.array().set({1, fields + 1}, Variant("EXTRA"));
  const Variant filled = server_->FormatEventArr(table, dimension, wider);
  EXPECT_EQ(fields + 2, filled.array().ubound(2));
  EXPECT_FALSE(filled.array().get({3, fields}).is_empty());
  EXPECT_TRUE(filled.array().get({3, fields + 1}).is_empty());

  Variant renamed = server_->FormatEventArr(table, dimension);
  renamed.array().set({1, 2}, Variant("OTHER,NAME"));
  try {
    server_->FormatEventArr(table, dimension, renamed);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(528, error.number());
    const std::string source = error.source();
    EXPECT_EQ(0u, source.find("FormatEventArr")) << source;
    EXPECT_NE(std::string::npos, source.find("||Return Value = -999,FldName=OTHER%2CNAME,FldValue=")) << source;
  }
}

// TANK1 in row 1 of LOGDEF, TANK10 in row 2; and, written past the library into the cross
// references, an entry tank1 and an entry of TANK1 naming row 99, which LOGDEF does not have.
class ExactReferences : public RenameProcedures {
 protected:
  ExactReferences() {
    {
      cdbserver::testing::TableFiller logging(install(), app(), "logging.ac");
      logging.add_tag("TANK1");
      logging.add_tag("TANK10");
      QVCFG_CDB *logdef = logging.header("LOGDEF");
      logging.insert(logdef, {{"TAGNAME", "TANK1"}});
      logging.insert(logdef, {{"TAGNAME", "TANK10"}});
    }
    dbase::Code4 context;
    dbase::code4init(&context);
    dbase::Data4 *xref = dbase::d4open(&context, (app() + "/xref.cdb").c_str());
    EXPECT_NE(nullptr, xref);
    for (const char *name : {"tank1", "TANK1"}) {
      dbase::d4append_start(xref);
      dbase::d4blank(xref);
      for (const auto &[column, value] : std::vector<std::pair<const char *, std::string>>{
               {"XREFNAME", name}, {"XREFDOMAIN", "SHARED"}, {"XREFTASK", "LOGGING"}, {"XREFCTNAME", "LOGDEF"},
               {"XREFRECID", "99"}, {"XREFCOLUMN", "TAGNAME"}}) {
        dbase::f4assign(dbase::d4field(xref, column), value.c_str());
      }
      const int added = dbase::d4append(xref);
      EXPECT_TRUE(added == 0 || added == dbase::r4unique) << added;
    }
    dbase::d4close(xref);
    dbase::code4init_undo(&context);
  }
};

TEST_F(ExactReferences, OnlyTheEntriesOfExactlyThatNameCount) {
  std::string qvapp = application();
  const Variant references = server_->LookupTagReferences(qvapp, "TANK1");
  const com::Array &entries = references.array();
  ASSERT_EQ(2, entries.ubound(2));
  Lines records;
  for (int32_t k = 1; k <= 2; ++k) {
    EXPECT_EQ("LOGGING", at(references, 1, k));
    EXPECT_EQ("LOGDEF", at(references, 2, k));
    EXPECT_EQ("SHARED", at(references, 4, k));
    EXPECT_EQ("", at(references, 5, k));
    records.push_back(com::Trim(at(references, 3, k)));
  }
  // TANK1's own row, after the sample's rows, then the entry past the library's.
  EXPECT_EQ((Lines{"4", "99"}), records);
  EXPECT_EQ(0, server_->LookupTagReferences(qvapp, "TANK").array().ubound(2));
}

TEST_F(ExactReferences, AReferenceWhoseRowIsGoneGetsNoRowAndNoHead) {
  std::string qvapp = application();
  Variant references = server_->LookupTagReferences(qvapp, "TANK1");
  Variant rows;
  server_->LookupRowIDs(qvapp, references, rows);
  // The row that is there: its identifier, its values and the one head of a header table.
  EXPECT_NE("", at(references, 5, 1));
  EXPECT_LT(0, rows.array().get({1, 1}).array().ubound(2));
  const Variant heads = rows.array().get({2, 1});
  ASSERT_EQ(1, heads.array().ubound());
  EXPECT_EQ(app() + "/LOGGING/SHARED", com::CStr(heads.array().get({1})));
  // The one that is gone.
  EXPECT_EQ("", at(references, 5, 2));
  EXPECT_EQ(0, rows.array().get({1, 2}).array().ubound(2));
  EXPECT_EQ(0, rows.array().get({2, 2}).array().ubound());
}

}  // namespace
