// What a client of IAOServer sees of the instance operations it starts: the beginning of each, the
// sinks' cancels and the tag settings it made, with a sink in the test process and one in an
// outside menu action's own process.
#include <gtest/gtest.h>

#include "client_road_fixture.h"
#include "com/late_binding.h"

namespace servertest {
namespace {

using instancetest::database_servers;

// The default template is stored before each test body runs, so create(n) has a "Group" to
// instantiate and writes alarm groups G1 to Gn.
class ClientFeedback : public ClientRoad {
 protected:
  ClientFeedback() { group_template(); }

  static Log begins(const Log &log) {
    Log found;
    for (const std::string &line : log) {
      if (line.starts_with("begin ")) found.push_back(line);
    }
    return found;
  }
};

TEST_F(ClientFeedback, EachOperationBeginsWithItsOwnActionWhateverASinkWritesThere) {
  // The sink overwrites its by-reference action at each beginning. The log checked below shows
  // that the value does not carry over into the next operation.
  feedback_->on_begin = [](int32_t &action) { action = qv::AOSA_Test; };
  const std::string id = create(1);
  EXPECT_EQ(groups(), groups_with({"G1"}));
  bool feedback = true;
  client_->RefreshIObject(app_, nullptr, id, "", feedback);
  EXPECT_EQ(groups(), groups_with({"G1"}));
  client_->DeleteIObject(app_, nullptr, id, "", feedback);
  EXPECT_EQ(groups(), sample_groups_);
  EXPECT_NE(create(1), "");
  // Creation begins with 0, refresh with 1 and deletion with 2. The last 0 is the second creation,
  // which numbers from 1 again because the deletion removed G1.
  EXPECT_EQ(begins(log_), (Log{"begin 0", "begin 1", "begin 2", "begin 0"}));
  EXPECT_EQ(groups(), groups_with({"G1"}));
}

TEST_F(ClientFeedback, ACancelAtTheFirstQuestionStopsTheCreationBeforeAnyRecord) {
  // The first question is the search for objects in the group, asked ahead of any "Creating"
  // question, so no group has been written yet.
  feedback_->cancel_at = 1;
  EXPECT_EQ(create(3), "");
  EXPECT_EQ(log_.front(), "begin 0");
  EXPECT_EQ(feedback_->asked, 1);
  EXPECT_EQ(groups(), sample_groups_);
  EXPECT_EQ(client_->ReturnInstantiatedRootObjects(app_)->get_Count(), 0);
}

TEST_F(ClientFeedback, ASinkLettingGoOfTheLastReferenceLetsTheCreationFinishAndTheServerEndsAfterIt) {
  size_t servers_in_call = 0;
  // Group.3 is the last of the three questions. The servers are counted right after the release,
  // while CreateIObject is still running.
  feedback_->on_ask = [&](const std::string &text) {
    if (text == "Creating  Group.3 ") {
      client_ = nullptr;
      servers_in_call = database_servers();
    }
  };
  // The sink empties client_ in the middle of the call, so the call goes through a raw pointer
  // taken beforehand. It holds no reference and must not be used once the call returns.
  qv::IAOServer *const server = client_.get();
  std::string parent_path;
  bool feedback = true;
  EXPECT_NE(server->CreateIObject(app_, "Group", "", com::Variant(3), parent_path, feedback), "");
  EXPECT_EQ(servers_in_call, 1u);
  EXPECT_EQ(log_.back(), "end");
  EXPECT_EQ(groups(), groups_with({"G1", "G2", "G3"}));
  EXPECT_TRUE(database_servers_become(0));
}

TEST_F(ClientFeedback, AMenuActionsOwnSinkHearsItsCreationDuringTheCallAndMayCancelIt) {
  const com::Variant handle{com::Ptr<com::IDispatch>(client_)};
  com::Variant canceller = com::CreateObject("AOMenuActionTest.Action");
  // The last argument is the question to cancel at: 2 stops at "Creating  Group.1", and 0 below
  // lets both instances through. The cancelled run logs three ends instead of two and no ID after
  // them.
  EXPECT_EQ(com::CStr(com::call(canceller, "CreateInstances", handle, app_, "Group", 2, 2)),
            "begin 0\nask Searching for Objects in Group  Group \nask Creating  Group.1 \nend\nend\nend\n");
  EXPECT_EQ(groups(), sample_groups_);

  com::Variant action = com::CreateObject("AOMenuActionTest.Action");
  // The call gets its own statement because first_object() needs the finished creation, and the
  // order in which EXPECT_EQ's arguments are evaluated is not fixed.
  const std::string received = com::CStr(com::call(action, "CreateInstances", handle, app_, "Group", 2, 0));
  EXPECT_EQ(received, "begin 0\nask Searching for Objects in Group  Group \nask Creating  Group.1 \n"
                      "ask Creating  Group.2 \nend\nend\n" + first_object());
  EXPECT_EQ(groups(), groups_with({"G1", "G2"}));
}

// Tags T1 to T4 exist as digital tags described "Old"; the template's records ask for analog
// ones described "New".
class ClientTagEdit : public ClientRoad {
 protected:
  ClientTagEdit() {
    {
      // The inner block ends the filler's life before group_template calls the server.
      cdbserver::testing::TableFiller filler(qorv_, app_, "alarm.ac");
      for (const char *tag : {"T1", "T2", "T3", "T4"}) filler.add_tag(tag, "DIGITAL", "Old");
    }
    // Instance 3, for example, writes group G3 with ACKTAG T3, an existing tag that differs in
    // both type and description.
    group_template("GROUP=G{InstanceNumber},DESCR={Area},ACKTAG=T{InstanceNumber},HORN=OFF,PRIORITY=5",
                   "ACKTAG='TAGNAME=T{InstanceNumber},TAGDOMAIN=SHARED,TAGTYPE=ANALOG,TAGDESCR=New'");
  }
};

TEST_F(ClientTagEdit, KeepingExistingTagsHoldsAcrossCreationsUntilOneRecordsAnError) {
  client_->put_TagEdit(qv::QV6KeepExisting);
  EXPECT_NE(create(2, false), "");
  // The second creation continues the numbering with G3 and G4, which is why four tags are
  // prepared.
  EXPECT_NE(create(2, false), "");
  const Rows written = groups_with({"G1", "G2", "G3", "G4"});
  EXPECT_EQ(groups(), written);
  EXPECT_EQ(environment_.log(), "");
  EXPECT_EQ(client_->get_TagEdit(), qv::QV6KeepExisting);

  // An unknown template is reported to the user, not recorded.
  environment_.write_script({"msgbox 1"});
  EXPECT_EQ(create(1, false, "Nobody"), "");
  EXPECT_EQ(asked("msgbox \"Class not found\""), 1u);
  EXPECT_EQ(client_->get_TagEdit(), qv::QV6KeepExisting);

  // The sink's count of questions runs on across operations, so one more than the present count
  // cancels at the next question.
  feedback_->cancel_at = feedback_->asked + 1;
  EXPECT_EQ(create(1), "");
  EXPECT_EQ(groups(), written);
  EXPECT_EQ(client_->get_TagEdit(), qv::QV6AbortIfDiff);
}

}  // namespace
}  // namespace servertest
