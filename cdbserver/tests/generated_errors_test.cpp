// The errors of the generated-record updates and moves that only a control which fails a call
// shows, on the server object in the test process with a control between it and the real one: a
// field that cannot be read, a value that its field refuses. Nothing is written either way.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

#include "app_obj_client.h"
#include "block_fixture.h"
#include "com/basic.h"
#include "interfaces/tag_writes.h"
#include "interposed.h"
#include "raised_error.h"
#include "sessions/ErrorCodes.h"

namespace {

using cdbserver::ErrorDescription;
using cdbserver::testing::ControlInterposition;
using cdbserver::testing::InterposedControl;
using cdbserver::testing::motor_alarm_row;
using cdbserver::testing::Pairs;
using cdbserver::testing::pairs_of;
using cdbserver::testing::pumps_row;
using cdbserver::testing::raised;
using cdbserver::testing::tanks_row;
using com::Variant;

class GeneratedErrors : public cdbserver::testing::BlockWrites {
 protected:
  // A hook under which field number 2 of the path's table cannot be read.
  InterposedControl::Hook UnreadableField(com::Ptr<qv::IRecordPath> table_path) {
    const int32_t table = open(table_path);
    com::call(server_->CfgControl, "CdbSelectEnd", table);
    return [table](const std::string &name, std::span<Variant> args) -> std::optional<Variant> {
      if (name == "CdbNthFld" && com::CLng(args[0]) == table && com::CLng(args[1]) == 2) return Variant(int32_t{-9});
      return std::nullopt;
    };
  }
  com::Error Updated(com::Ptr<qv::IRecordPath> table_path, const std::string &row, const Pairs &values,
                     InterposedControl::Hook hook) {
    ControlInterposition interposed(*server_, std::move(hook));
    std::string id = row;
    Variant fields = pairs_of(values), tags = pairs_of({});
    int32_t mode = qv::QV6ModifyExisting, rules = 0;
    return raised([&] { server_->AppObjWrite.UpdateRecord(table_path, id, fields, tags, mode, rules); });
  }
  com::Error Moved(com::Ptr<qv::IRecordPath> table_path, const std::string &row, InterposedControl::Hook hook) {
    ControlInterposition interposed(*server_, std::move(hook));
    std::string id = row;
    Variant fields = pairs_of({});
    return raised([&] { server_->AppObjWrite.MoveRecord(table_path, id, fields); });
  }
  static std::string Source(const char *member, int32_t status, const std::string &field, const std::string &value) {
    return std::string(member) + ErrorDescription(528) + "||Return Value = " + std::to_string(status) +
           ",FldName=" + field + ",FldValue=" + value;
  }
};

TEST_F(GeneratedErrors, AnUpdateRaises528ForAFieldItCannotReadOrAValueItsFieldRefuses) {
  const Pairs values = {{"GROUP", "PUMPS"}, {"DESCR", "REFUSED"}, {"HORN", "ON"}, {"PRIORITY", "7"}};
  const com::Error unread = Updated(groups(), pumps_row, values, UnreadableField(groups()));
  EXPECT_EQ(528, unread.number());
  EXPECT_EQ(Source("IAppObjWrite:UpdateRecord", -9, "Field number 2", "2"), unread.source());
  EXPECT_EQ(ErrorDescription(528), unread.description());

  const com::Error refused = Updated(groups(), pumps_row, values, cdbserver::testing::RefusingValue("REFUSED"));
  EXPECT_EQ(528, refused.number());
  EXPECT_EQ(Source("IAppObjWrite:UpdateRecord", -7, "DESCR", "REFUSED"), refused.source());
  EXPECT_EQ("Pump alarms", Stored(groups(), pumps_row, "DESCR"));
  EXPECT_EQ("10", Stored(groups(), pumps_row, "PRIORITY"));
}

TEST_F(GeneratedErrors, AMoveRaises528ForAFieldItCannotReadAndStaysWhereItWas) {
  // The path names TANKS: the alarm of PUMPS would move there.
  const com::Error unread = Moved(alarms(tanks_row), motor_alarm_row, UnreadableField(alarms(tanks_row)));
  EXPECT_EQ(528, unread.number());
  EXPECT_EQ(Source("IAppObjWrite:MoveRecord", -9, "Field number 2", "2"), unread.source());
  EXPECT_EQ("PUMPS", Stored(alarms(pumps_row), motor_alarm_row, "GROUP"));
}

}  // namespace
