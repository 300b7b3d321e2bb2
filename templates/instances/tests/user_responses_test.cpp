// The answers the server keeps per instance in UserResponses, and how they come back into a new
// generation tree of the instance.
#include "instance_services_fixture.h"

namespace instancetest {
namespace {

using UserResponses = InstanceServicesTest;

TEST_F(UserResponses, AnAnswerGivenAgainReplacesTheOneOfItsKey) {
  server_->RememberUserResponse(app_, "{I1}", "{V}", qv::AOUserResponseFile, "/data/a.txt", "", "");
  server_->RememberUserResponse(app_, "{I1}", "{V}", qv::AOUserRespParentTable, "ALARMS/SHARED", "F='a'", "4");
  server_->RememberUserResponse(app_, "{I2}", "{V}", qv::AOUserResponseFile, "/data/other.txt", "", "");
  server_->RememberUserResponse(app_, "{I1}", "{V}", qv::AOUserResponseFile, "/data/b.txt", "B", "x");
  EXPECT_EQ(responses(), (Rows{"{I1}|{V}|0|/data/b.txt|B|x", "{I1}|{V}|1|ALARMS/SHARED|F='a'|4",
                               "{I2}|{V}|0|/data/other.txt||"}));
}

TEST_F(UserResponses, NothingIsWrittenOrReadWithoutAnOpenDatabase) {
  const std::string other = dir_ / "other";
  std::filesystem::copy(app_, other, std::filesystem::copy_options::recursive);
  server_->RememberUserResponse(other, "{I1}", "{V}", qv::AOUserResponseFile, "/data/a.txt", "", "");
  EXPECT_EQ(rows(other + "/APPOBJ/AOInstances.mdb", "SELECT * FROM UserResponses"), Rows{});

  change(other + "/APPOBJ/AOInstances.mdb",
         "INSERT INTO UserResponses VALUES ('{TANK-INSTANCE}', 'ALARMS/SHARED/AL_GROUP', 1, '', '', '7')");
  tank_->put_Qvapp(other);
  server_->LoadUserResponses(tank_);
  EXPECT_FALSE(tank_->TableExists("ALARMS/SHARED/AL_GROUP"));
}

TEST_F(UserResponses, ABlankInstanceIDLoadsTheNodesOwnAnswers) {
  sql("INSERT INTO UserResponses VALUES ('{TANK-INSTANCE}', 'ALARMS/SHARED/AL_GROUP', 1, '', NULL, '7')");
  sql("INSERT INTO UserResponses VALUES ('{TANK-INSTANCE}', '{V}', 0, '/data/v.txt', 'Feed', NULL)");
  sql("INSERT INTO UserResponses VALUES ('{OTHER}', 'ALARMS/SHARED/AL_DEF', 1, '', '', '8')");
  server_->LoadUserResponses(tank_, "   ");
  EXPECT_TRUE(tank_->TableExists("ALARMS/SHARED/AL_GROUP"));
  EXPECT_EQ(com::CStr(tank_->get_TableRowIDs().array().get({1})), "7");
  EXPECT_FALSE(tank_->TableExists("ALARMS/SHARED/AL_DEF"));
  EXPECT_EQ(tank_->FindFileResponse(com::Variant("{V}"), qv::AOUserResponseFile), "/data/v.txt");

  server_->LoadUserResponses(tank_, "{OTHER}");
  EXPECT_TRUE(tank_->TableExists("ALARMS/SHARED/AL_DEF"));
}

}  // namespace
}  // namespace instancetest
