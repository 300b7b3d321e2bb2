// Finding a row by a field's value: prefix and exact searches, the start row, the path's filter
// before and after, values with quotes, and a field the table does not have.
#include <gtest/gtest.h>

#include <map>

#include "com/basic.h"
#include "row_tables.h"

namespace {

using com::Variant;

class FindRows : public cdbserver::testing::RowTables {
 protected:
  FindRows() {
    // In selection order (by GROUP), before the sample's PUMPS and TANKS: a longer value
    // before the one an exact search wants.
    for (const auto &[group, descr] : {std::pair{"A1", "ABCD"}, {"A2", "ABC"}, {"A3", "ABX"},
                                       {"A4", R"(say "hi")"}, {"A5", R"(it's "both")"}}) {
      insert_row(groups(), {{"GROUP", group}, {"DESCR", descr}, {"HORN", "OFF"}, {"PRIORITY", "1"}});
    }
    const std::vector<std::string> ids = identifiers(groups());
    const std::vector<std::string> names = values(groups(), "GROUP");
    for (size_t i = 0; i < ids.size(); ++i) group_of_[ids[i]] = names[i];
  }

  com::Ptr<qv::IRecordPath> groups(const std::string &filter = "") {
    return path("ALARM", "SHARED", {{.table = "ALMGRP", .filter = filter}});
  }
  std::string id_of(const std::string &group) {
    for (const auto &[id, name] : group_of_) {
      if (name == group) return id;
    }
    return "?";
  }
  // The group of the row found, "" for none.
  std::string find(com::Ptr<qv::IRecordPath> at, const std::string &field, const std::string &value,
                   const std::string &start = "") {
    const std::string found = com::CStr(server_->FindMatchingRow(at, field, value, start));
    return found.empty() ? "" : group_of_.count(found) != 0 ? group_of_[found] : "unknown " + found;
  }

  std::map<std::string, std::string> group_of_;
};

TEST_F(FindRows, APrefixAnswersTheFirstAdmittedRowAndAnExactValueTheRowThatEqualsIt) {
  struct Case {
    const char *value, *start_group, *expected;
  };
  const Case cases[] = {
      {"ABC*", "", "A1"},   // ABCD is admitted first
      {"ABC", "", "A2"},    // ABCD is passed over for the row that is ABC
      {"*", "", "A1"},      // an empty prefix admits every row
      {"ABX", "", "A3"},
      {"abc", "", ""},      // letter case counts
      {"ABCDE", "", ""},
      {"ABC*", "A1", "A2"}, // the start row itself is never answered
      {"ABC*", "A2", ""},   // a start on the last match finds nothing after it
      {"ABC", "A2", ""},
      {"AB*", "A2", "A3"},
  };
  for (const Case &c : cases) {
    const std::string start = *c.start_group != '\0' ? id_of(c.start_group) : "";
    EXPECT_EQ(c.expected, find(groups(), "DESCR", c.value, start)) << c.value << " after " << c.start_group;
  }
  // A start that is blank after trimming is the first row.
  EXPECT_EQ("A1", find(groups(), "DESCR", "ABC*", "   "));
}

TEST_F(FindRows, ThePathFilterConfinesTheSearchAndIsTheSameAfterwards) {
  const std::string filter = R"(GROUP="A2" .OR. GROUP="A3")";
  com::Ptr<qv::IRecordPath> at = groups(filter);
  EXPECT_EQ("A2", find(at, "DESCR", "ABC*"));
  EXPECT_EQ("A3", find(at, "DESCR", "AB*", id_of("A2")));
  std::string after;
  at->LevelFilter(0, "", after);
  EXPECT_EQ(filter, after);
  // The same path again finds the same row: its filter was not narrowed twice.
  EXPECT_EQ("A2", find(at, "DESCR", "ABC*"));
}

TEST_F(FindRows, AValueWithQuotesIsFoundAndOneWithBothQuotesByWalkingTheRows) {
  EXPECT_EQ("A4", find(groups(), "DESCR", R"(say "hi")"));
  EXPECT_EQ("A4", find(groups(), "DESCR", R"(say "*)"));
  EXPECT_EQ("A5", find(groups(), "DESCR", R"(it's "both")"));
  EXPECT_EQ("A5", find(groups(), "DESCR", R"(it's "b*)"));
  EXPECT_EQ("", find(groups(), "DESCR", R"(it's "bo")"));
  EXPECT_EQ("", find(groups(), "DESCR", R"(it's "both")", id_of("A5")));
}

TEST_F(FindRows, AFieldTheTableLacksRaisesNineAndThePathKeepsItsFilter) {
  for (const std::string filter : {"", R"(GROUP="A2")"}) {
    com::Ptr<qv::IRecordPath> at = groups(filter);
    try {
      server_->FindMatchingRow(at, "NOSUCHFIELD", "ABC", "");
      ADD_FAILURE() << "no error";
    } catch (const com::Error &error) {
      EXPECT_EQ(com::err::subscript, error.number());
    }
    std::string after;
    at->LevelFilter(0, "", after);
    EXPECT_EQ(filter, after);
  }
  // The server goes on working.
  EXPECT_EQ("A2", find(groups(), "DESCR", "ABC"));
}

}  // namespace
