// The record-at-a-time services of the form interface through the server program, on a copy of
// the sample with tables of known rows: the first, last and a given row as record objects and as
// arrays, their positions, and rows of a short value array written by the grid's data interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "interfaces/cdb_data.h"
#include "interfaces/qorv_form.h"
#include "interfaces/records.h"
#include "rows_application.h"

namespace {

using cdbserver::testing::arg;
using com::Variant;
using Names = std::vector<std::string>;

class FormServices : public cdbserver::testing::RowsApplication {
 protected:
  FormServices() : RowsApplication(5) { form_->put_Qorv(install()); }

  static std::string name_of(const com::Ptr<qv::IRecord> &record) {
    return record ? record->get_Fields()->get_Item(Variant("NAME"))->get_Value() : "(Nothing)";
  }
  // The value of NAME in a field array.
  static std::string name_in(const Variant &fields) {
    const com::Array &columns = fields.array();
    for (int32_t k = 1; k <= columns.ubound(2); ++k) {
      if (com::CStr(columns.get({1, k})) == "NAME") return com::CStr(columns.get({2, k}));
    }
    return "(none)";
  }
  // The identifier of the row at position of NUMBERS, through the form.
  std::string identifier_at(int32_t position) {
    Variant fields, at(position), no_output = Variant::missing();
    std::string row;
    form_->ReturnRecordAsArray(arg(rows_path({"NUMBERS"})), fields, row, "", at, no_output);
    return row;
  }

  Variant server_ = com::CreateObject("QorvCDBServer.cQorv6");
  com::Ptr<qv::IQorvForm> form_ = com::query<qv::IQorvForm>(server_.object());
  com::Ptr<qv::ICDBData> data_ = com::query<qv::ICDBData>(server_.object());
};

TEST_F(FormServices, TheFirstAndLastRowsOfTheSelection) {
  EXPECT_EQ(number_name(1), name_of(form_->FirstRecord(arg(rows_path({"NUMBERS"})))));
  EXPECT_EQ(number_name(5), name_of(form_->LastRecord(arg(rows_path({"NUMBERS"})))));
  EXPECT_FALSE(form_->FirstRecord(arg(rows_path({"EMPTY"}))));
  EXPECT_FALSE(form_->LastRecord(arg(rows_path({"EMPTY"}))));
  // Below a parent row: that parent's rows only.
  const std::string g2 = [&] {
    Variant fields;
    std::string row;
    form_->LastRecordAsArray(arg(rows_path({"PARENT"})), fields, row);
    return row;
  }();
  com::Ptr<qv::IRecord> first = form_->FirstRecord(arg(rows_path({"PARENT:" + g2, "CHILD"})));
  ASSERT_TRUE(first);
  EXPECT_EQ("C4", first->get_Fields()->get_Item(Variant("NAME"))->get_Value());

  Variant fields("kept");
  std::string row = "before";
  form_->FirstRecordAsArray(arg(rows_path({"NUMBERS"})), fields, row);
  EXPECT_EQ(number_name(1), name_in(fields));
  EXPECT_EQ('{', row.front()) << row;
  for (bool last : {false, true}) {
    Variant untouched("kept");
    row = "before";
    if (last) {
      form_->LastRecordAsArray(arg(rows_path({"EMPTY"})), untouched, row);
    } else {
      form_->FirstRecordAsArray(arg(rows_path({"EMPTY"})), untouched, row);
    }
    EXPECT_EQ("", row);
    EXPECT_EQ("kept", com::CStr(untouched));
  }
}

TEST_F(FormServices, AGivenRowByPositionOrIdentifierWithItsPosition) {
  Variant third(int32_t{3}), output(int32_t{0});
  com::Ptr<qv::IRecord> record = form_->ReturnRecord(arg(rows_path({"NUMBERS"})), "", third, output);
  EXPECT_EQ(number_name(3), name_of(record));
  EXPECT_EQ(3, com::CLng(output));

  const std::string fourth = identifier_at(4);
  Variant zero(int32_t{0}), position = Variant::missing();
  EXPECT_EQ(number_name(4), name_of(form_->ReturnRecord(arg(rows_path({"NUMBERS"})), fourth, zero, position)));
  Variant omitted = Variant::missing(), where(int32_t{0});
  EXPECT_EQ(number_name(4), name_of(form_->ReturnRecord(arg(rows_path({"NUMBERS"})), fourth, omitted, where)));
  EXPECT_EQ(4, com::CLng(where));

  // No row stands at position 0 or past the last row, and an identifier of no row names none.
  Variant untouched(int32_t{-1});
  EXPECT_FALSE(form_->ReturnRecord(arg(rows_path({"NUMBERS"})), "{NO-SUCH-ROW}", omitted, untouched));
  EXPECT_EQ(-1, com::CLng(untouched));
  Variant beyond(int32_t{9});
  EXPECT_FALSE(form_->ReturnRecord(arg(rows_path({"NUMBERS"})), "", beyond, untouched));
  for (int32_t at : {0, 9}) {
    Variant fields("kept"), passed(at);
    std::string row = "before";
    form_->ReturnRecordAsArray(arg(rows_path({"NUMBERS"})), fields, row, fourth, passed, untouched);
    EXPECT_EQ("", row) << at;
    EXPECT_EQ("kept", com::CStr(fields));
  }
  Variant fields;
  std::string row;
  form_->ReturnRecordAsArray(arg(rows_path({"NUMBERS"})), fields, row, fourth, omitted, where);
  EXPECT_EQ(fourth, row);
  EXPECT_EQ(number_name(4), name_in(fields));
}

TEST_F(FormServices, TheFormsOtherServicesAnswerAsTheirTargetsDo) {
  std::string title;
  com::Ptr<qv::IFields> fields = form_->ReturnFields(arg(rows_path({"NUMBERS"})), title);
  EXPECT_EQ("Numbers", title);
  ASSERT_LE(1, fields->get_Count());
  EXPECT_EQ("NAME", fields->get_Item(Variant(1))->get_Name());
  EXPECT_EQ(5, form_->TableCount(arg(rows_path({"NUMBERS"}))));
  EXPECT_EQ(identifier_at(3), form_->Find(arg(rows_path({"NUMBERS"})), "NAME", "N0*", identifier_at(2)));
  EXPECT_EQ(install(), form_->get_Qorv());
}

TEST_F(FormServices, AShortValueArrayWritesTheFieldsPastItEmpty) {
  // The buffer holds the last row read, whose NOTE is "note 5": the new row takes none of it.
  com::Array values(com::VarType::Variant, {{0, 1}});
  values.set({1}, Variant("N00099"));
  std::string message = "untouched";
  data_->AddRecord(arg(rows_path({"NUMBERS"})), Variant(values), Variant(identifier_at(5)), message);
  EXPECT_EQ("untouched", message);
  com::Ptr<qv::IRecord> added = form_->LastRecord(arg(rows_path({"NUMBERS"})));
  ASSERT_EQ("N00099", name_of(added));
  EXPECT_EQ("", com::Trim(added->get_Fields()->get_Item(Variant("NOTE"))->get_Value()));
}

}  // namespace
