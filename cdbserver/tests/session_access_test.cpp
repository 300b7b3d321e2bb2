// The session, AC and field-description members of IQorvTree on the server object in the test
// process, on copies of the sample.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "com/basic.h"
#include "com/late_binding.h"
#include "raised_error.h"
#include "sessions/ErrorCodes.h"
#include "tables_fixture.h"

namespace {

using cdbserver::testing::Tables;
using cdbserver::testing::pumps_row;
using com::Variant;

class SessionAccess : public Tables {
 protected:
  // Each call asks the same server object for the interface, so state such as CfgAC and
  // CurrentApplication carries over from one call to the next within a test.
  com::Ptr<qv::IQorvTree> tree() { return com::query<qv::IQorvTree>(server_->dispatch()); }

  // The alarm AC of the server's session, found through the control alone.
  int32_t alarm_ac() {
    // Walks the session's ACs by index from 0 and takes the first whose file name ends in
    // alarm.ac. ADD_FAILURE does not stop the test, so a caller then goes on with 0.
    const Variant &control = server_->CfgControl;
    const int32_t count = com::CLng(com::call(control, "SessNumAc", server_->CfgSession));
    for (int32_t i = 0; i < count; ++i) {
      int32_t ac = 0;
      com::call(control, "SessNthAc", server_->CfgSession, i, Variant::ref(ac));
      if (com::CStr(com::call(control, "AcGetFilename", ac)).ends_with("alarm.ac")) return ac;
    }
    ADD_FAILURE() << "no alarm AC";
    return 0;
  }
  // What opening an AC's tables answers: 0 when they were closed, -10 when they were open.
  int32_t open_tables(int32_t ac) { return com::CLng(com::call(server_->CfgControl, "AcOpenCdbs", ac, 1)); }
  // A probe with open_tables leaves the tables open itself. Without closing them, the next probe
  // would answer -10 whatever the server had done in between.
  void close_tables(int32_t ac) { com::call(server_->CfgControl, "AcCloseCdbs", ac); }

  // The expected description is derived from the number through ErrorDescription, so a test states
  // just the number and the source. The number is narrowed to 16 bits there.
  void expect_error(int32_t number, const std::string &source, auto &&call) {
    const com::Error error = cdbserver::testing::raised(call);
    EXPECT_EQ(error.number(), number);
    EXPECT_EQ(error.source(), source);
    EXPECT_EQ(error.description(), cdbserver::ErrorDescription(static_cast<int16_t>(number)));
  }
};

TEST_F(SessionAccess, FieldsOfTheLastLevelAsTheTableDescribesThemAndNoACStaysCurrent) {
  // One path ends at a top-level table; the other goes through a selected ALMGRP row down to
  // ALMDEF, so both depths are compared.
  const std::vector<std::vector<cdbserver::testing::Level>> paths = {{{"ALMGRP"}},
                                                                   {{"ALMGRP", {}, pumps_row}, {"ALMDEF"}}};
  for (const auto &levels : paths) {
    com::Ptr<qv::IFields> fields = tree()->ReturnFields(path("ALARM", "SHARED", levels));
    EXPECT_EQ(server_->CfgAC, 0);
    EXPECT_EQ(server_->TopTable, 0);
    EXPECT_EQ(open_tables(alarm_ac()), 0) << "the AC's tables were left open";

    // The same descriptions as the table itself gives, every field in table order.
    int32_t table = open(path("ALARM", "SHARED", levels));
    com::Ptr<qv::IFields> expected = server_->BuildFields(table);
    // An assertion rather than an expectation, because the loop below asks both collections for
    // items up to this count.
    ASSERT_EQ(fields->get_Count(), expected->get_Count());
    for (int32_t n = 1; n <= expected->get_Count(); ++n) {
      com::Ptr<qv::IField> got = fields->get_Item(Variant(n)), want = expected->get_Item(Variant(n));
      EXPECT_EQ(got->get_Name(), want->get_Name()) << n;
      EXPECT_EQ(got->get_TypeName(), want->get_TypeName()) << n;
      EXPECT_EQ(got->get_Size(), want->get_Size()) << n;
      EXPECT_EQ(got->get_Flags(), want->get_Flags()) << n;
      EXPECT_EQ(got->get_Title(), want->get_Title()) << n;
      EXPECT_EQ(got->get_KeyValues(), want->get_KeyValues()) << n;
      EXPECT_EQ(got->get_KeyLabels(), want->get_KeyLabels()) << n;
      EXPECT_EQ(got->get_TagTypes(), want->get_TagTypes()) << n;
    }
    // Ends the selection on the table opened for the comparison before the loop turns to the next
    // path.
    com::call(server_->CfgControl, "CdbSelectEnd", table);
  }
  // ALMDEF's tag name with its type and description columns, which bear its name.
  com::Ptr<qv::IFields> definitions = tree()->ReturnFields(path("ALARM", "SHARED", {{"ALMGRP"}, {"ALMDEF"}}));
  // The names are gathered by number, since a lookup by name yields one item and could not show
  // that three fields share TAGNAME.
  std::vector<std::string> names;
  for (int32_t n = 1; n <= definitions->get_Count(); ++n) names.push_back(definitions->get_Item(Variant(n))->get_Name());
  EXPECT_EQ(std::count(names.begin(), names.end(), "TAGNAME"), 3);
  EXPECT_EQ(definitions->get_Item(Variant("LIMIT"))->get_TypeName(), "TAGNUM");
  EXPECT_EQ(definitions->get_Item(Variant("ALMTYPE"))->get_TypeName(), "KEY");
  EXPECT_FALSE(definitions->get_Item(Variant("ALMTYPE"))->get_KeyValues().empty());
}

TEST_F(SessionAccess, ATableTheACLacksIs520AfterTheTablesWereClosed) {
  com::Ptr<qv::IFields> fields;
  expect_error(520, "cqorv6:OpenCDBOnly||Return Value = 0,CDBFile=NOSUCH",
               [&] { fields = tree()->ReturnFields(path("ALARM", "SHARED", {{"NOSUCH"}})); });
  // The failing call has to clean up just as the successful one does: no current AC, and tables
  // that can be opened afresh.
  EXPECT_EQ(server_->CfgAC, 0);
  EXPECT_EQ(open_tables(alarm_ac()), 0);
}

TEST_F(SessionAccess, AnACByNumberIsLookedUpAgainAndByItsExactNameKeptUnlessForced) {
  std::string application = app();
  tree()->OpenQvapp(application);
  bool force = false;
  const int32_t ac = tree()->GetACPointer(Variant("ALARM"), Variant::missing(), force);
  ASSERT_EQ(ac, alarm_ac());
  struct Case {
    const char *what;
    Variant name, number;
    bool force;
    bool looked_up;
  };
  // Only the exact name without force keeps the current AC as it is. Another letter case, the
  // force flag or a number leads to a new lookup.
  const Case cases[] = {
      {"the exact name", Variant("ALARM"), Variant::missing(), false, false},
      {"the name in another case", Variant("alarm"), Variant::missing(), false, true},
      {"the exact name forced", Variant("ALARM"), Variant::missing(), true, true},
      {"number 0", Variant::missing(), Variant(int32_t{0}), false, true},
  };
  for (const Case &c : cases) {
    // Through the current AC: with its tables opened, a lookup closes them.
    bool back = false;
    tree()->GetACPointer(Variant("ALARM"), Variant::missing(), back);
    // Opening the tables sets the mark that the next call either leaves or wipes out. The answer
    // does not matter here.
    open_tables(server_->CfgAC);
    bool force_refresh = c.force;
    tree()->GetACPointer(c.name, c.number, force_refresh);
    // For "ALARM" unforced the tables are still open and the probe answers -10; for "alarm" the
    // lookup closed them and it answers 0.
    EXPECT_EQ(open_tables(ac), c.looked_up ? 0 : -10) << c.what;
    close_tables(ac);
  }

  expect_error(517, "cqorv6:OpenAC||Return Value = 0,FldName=ACFile,FldValue=NOSUCH,ValFldName=ACFile,ValFldValue=NOSUCH",
               [&] { tree()->GetACPointer(Variant("NOSUCH"), Variant::missing(), force); });
  // Makes a valid AC current again, so the failure by number does not start from whatever the
  // failure by name left behind.
  tree()->GetACPointer(Variant("ALARM"), Variant::missing(), force);
  expect_error(534, "cqorv6:OpenAC||Return Value = -9,ACNumber=99",
               [&] { tree()->GetACPointer(Variant::missing(), Variant(int32_t{99}), force); });
}

TEST_F(SessionAccess, AServerWithoutApplicationOpensTheOneQvappNames) {
  ::setenv("QVAPP", app().c_str(), 1);
  const int32_t session = tree()->get_GetSession();
  ::unsetenv("QVAPP");
  EXPECT_NE(session, 0);
  EXPECT_EQ(server_->CurrentApplication, app());
  // QVAPP is unset by now, so the same session number shows that the second call used the open
  // application and not the environment.
  EXPECT_EQ(tree()->get_GetSession(), session);

  // The directory exists but holds nothing, so the error concerns its missing content and not a
  // missing path.
  std::filesystem::create_directory(dir_ / "noapp");
  std::string directory = dir_ / "noapp";
  try {
    tree()->OpenQvapp(directory);
    ADD_FAILURE() << "opened";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 515);
  }
}

}  // namespace
