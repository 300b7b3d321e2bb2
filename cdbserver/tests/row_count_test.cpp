// The row count of a record path in the server object: the tag and cross-reference tables are
// counted through their own selections, whatever table the path opens, and a path without a
// table counts nothing.
#include <gtest/gtest.h>

#include "records/row_count.h"
#include "tables_fixture.h"

namespace {

class RowCount : public cdbserver::testing::Tables {};

TEST_F(RowCount, TheTagTableIsCountedThroughItsOwnSelection) {
  com::Ptr<qv::IRecordPath> tags = path("OBJECT", "SHARED", {});
  EXPECT_EQ(9, cdbserver::TableRowCount(*server_, tags));
  com::Ptr<qv::IRecordPath> no_table = path("ALARM", "SHARED", {});
  EXPECT_EQ(0, cdbserver::TableRowCount(*server_, no_table));
  com::Ptr<qv::IRecordPath> groups = path("ALARM", "SHARED", {{"ALMGRP"}});
  EXPECT_EQ(2, cdbserver::TableRowCount(*server_, groups));
}

TEST_F(RowCount, TheCrossReferenceTableIsCountedThroughItsOwnSelection) {
  com::Ptr<qv::IRecordPath> references = path("XREF", "SHARED", {});
  EXPECT_EQ(13, cdbserver::TableRowCount(*server_, references));
}

}  // namespace
