// The frame of the instance operations: server actions with their queues, the last error, the
// tag settings, how errors reach the user or the caller, the progress events, the database
// server in a process of its own and the instance announcements on the hub.
#include <chrono>
#include <thread>

#include "com/events.h"
#include "com/late_binding.h"
#include "com/prompt.h"
#include "database_servers.h"
#include "instance_services_fixture.h"
#include "instances/Instance.h"
#include "settings/settings.h"

namespace instancetest {
namespace {

// Counts its resets; raises from Reset when told to.
class CountingValues final : public com::Object<CountingValues, qv::IGeneratedValues> {
 public:
  std::string Value(const std::string &, int32_t, const com::Variant &) override { return ""; }
  bool EndOfData(const std::string &, int32_t, const com::Variant &) override { return false; }
  void Reset() override {
    ++resets;
    if (failing) com::raise(5, "CountingValues");
  }
  int32_t resets = 0;
  bool failing = false;
};

// A sink of the server's progress events: counts the ends, keeps what it was told, and cancels
// when told to; writes 9 into the action it is handed.
class FeedbackSink final : public com::Object<FeedbackSink, qv::AOObjectServerEvents> {
 public:
  void ProvideFeedback(const std::string &description, const std::string &description2, bool &cancel) override {
    told.push_back(description + "|" + description2 + "|" + (cancel ? "True" : "False"));
    cancel = cancelling;
  }
  void EndFeedBack() override { ++ends; }
  void BeginFeedBack(int32_t &server_action) override {
    told.push_back("begin " + std::to_string(server_action));
    server_action = 9;
  }
  void ProvideDetails(const std::string &) override {}
  std::vector<std::string> told;
  int32_t ends = 0;
  bool cancelling = false;
};

class ServerAction : public InstanceServicesTest {
 protected:
  ServerAction() { attach(); }
  // The server's values are the counting ones, and the sink listens to it.
  void attach() const {
    server_->GeneratedValues = values_;
    com::advise(com::Variant(server_->dispatch()), qv::AOObjectServerEvents::iid, com::Variant(sink_->dispatch()));
  }
  void queue_work() const {
    server_->RecordDeleteQueue->Add(com::Variant("ALARM/SHARED/ALMGRP"));
    server_->FileRewriteQueue->Add(com::Variant("PumpFile"));
    server_->PendingQueue->Add(com::Variant("Flow"), com::Variant("Flow"));
  }
  int32_t queued() const {
    return server_->RecordDeleteQueue->get_Count() + server_->FileRewriteQueue->get_Count() +
           server_->PendingQueue->get_Count();
  }

  com::Ptr<CountingValues> values_ = com::make<CountingValues>();
  com::Ptr<FeedbackSink> sink_ = com::make<FeedbackSink>();
};

// Steps: B begins an action, E ends one, S records error 999, T is a client setting TagEdit 1.
struct ActionCase {
  const char *steps;
  int32_t counter, tag_edit, last_error, ends;
  bool queues_kept;
};

TEST_F(ServerAction, ActionsNestTheOutermostEndEmptiesTheQueuesAndAnErrorEndsTheHold) {
  const ActionCase cases[] = {
      {"BBE", 0, 0, 0, 1, false},  // the counter never passes 1: the first end is the outermost
      {"E", 0, 0, 0, 1, false},    // an end without a begin is an outermost end too
      {"BB", 1, 0, 0, 0, true},        {"TBE", 0, 1, 0, 1, false},  // a client's setting outlives the action
      {"TBSEBE", 0, 0, 999, 2, false}, {"BS", 0, 0, 999, 0, true},
      {"SB", 1, 0, 999, 0, true},  // a begin keeps the last error
  };
  for (const ActionCase &c : cases) {
    server_ = com::make<templatelib::AOObjectServer>();
    values_ = com::make<CountingValues>();
    sink_ = com::make<FeedbackSink>();
    attach();
    queue_work();
    server_->RequestedInstanceNumber = 4;
    for (const char *step = c.steps; *step != '\0'; ++step) {
      if (*step == 'B') server_->BeginServerAction();
      if (*step == 'E') server_->EndServerAction();
      if (*step == 'S') server_->SetLastError(999, "Operation aborted", "CreateIObject");
      if (*step == 'T') com::let(com::Variant(server_->dispatch()), "TagEdit", 1);
    }
    EXPECT_EQ(server_->ServerActionCount, c.counter) << c.steps;
    EXPECT_EQ(server_->TagEdit, c.tag_edit) << c.steps;
    EXPECT_EQ(server_->LastErrorNumber, c.last_error) << c.steps;
    EXPECT_EQ(sink_->ends, c.ends) << c.steps;
    EXPECT_EQ(values_->resets, c.ends) << c.steps;
    EXPECT_EQ(queued(), c.queues_kept ? 3 : 0) << c.steps;
    EXPECT_EQ(server_->RequestedInstanceNumber, c.ends > 0 ? 0 : 4) << c.steps;
  }
}

TEST_F(ServerAction, EveryStepOfTheEndRunsWhateverTheOneBeforeDid) {
  values_->failing = true;
  server_->RecordDeleteQueue.reset();
  server_->PendingQueue.reset();
  server_->SuppressEOFMessages = true;
  server_->EndServerAction();
  EXPECT_EQ(sink_->ends, 1);
  EXPECT_FALSE(server_->SuppressEOFMessages);
  // A queue that was never made is made by its clear; the pending one is not.
  ASSERT_TRUE(server_->RecordDeleteQueue);
  EXPECT_EQ(server_->RecordDeleteQueue->get_Count(), 0);
  EXPECT_FALSE(server_->PendingQueue);

  server_->AddPendingItem(com::Variant("Flow"));
  EXPECT_EQ(server_->PendingQueue->get_Count(), 1);
  EXPECT_THROW(server_->AddPendingItem(com::Variant("flow")), com::Error);
}

TEST_F(ServerAction, ABeginResetsOnlyTagSettingsNoClientSet) {
  server_->TagEdit = 2;
  server_->AttributeModFlags = 16;
  server_->BeginServerAction();
  EXPECT_EQ(server_->TagEdit, 0);
  EXPECT_EQ(server_->AttributeModFlags, 0);
  server_->EndServerAction();

  const com::Variant late(server_->dispatch());
  com::let(late, "AttributeModFlags", 16);
  EXPECT_TRUE(server_->TagSettingsSetByClient);
  server_->TagEdit = 2;
  server_->BeginServerAction();
  server_->EndServerAction();
  EXPECT_EQ(com::CLng(com::get(late, "TagEdit")), 2);
  EXPECT_EQ(com::CLng(com::get(late, "AttributeModFlags")), 16);
}

TEST_F(ServerAction, AnErrorIsShownOrRaisedBySilentMode) {
  answer({"msgbox 1"});
  server_->ReportError("Object  Pump  creation aborted", "CreateIObject", 999);
  EXPECT_EQ(questions(),
            std::vector<std::string>{box("Object  Pump  creation aborted",
                                         com::prompt::ok_only | com::prompt::icon_critical, "TemplateLib")});
  answer({});
  com::let(com::Variant(server_->dispatch()), "SilentMode", true);
  try {
    server_->ReportError("Object  Pump  creation aborted", "CreateIObject", 999);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 999);
    EXPECT_EQ(error.source(), "CreateIObject");
    EXPECT_EQ(error.description(), "Object  Pump  creation aborted");
  }
  EXPECT_EQ(questions(), std::vector<std::string>{});
}

// An operation that goes on past the errors of its steps, as CreateIObjectInstance does: each
// report is absorbed and the failure path runs on.
void reporting_twice(templatelib::AOObjectServer &server) {
  for (const char *text : {"Instance 2 already exits in /app", "Object  Pump  creation aborted"}) {
    try {
      server.ReportError(text, "CreateIObjectInstance", 999);
    } catch (const com::Error &) {
    }
  }
}

TEST_F(ServerAction, AClientCallRaisesTheFirstReportedErrorOnceTheOperationHasEnded) {
  server_->put_SilentMode(true);
  templatelib::AOObjectServer::ClientCall outer(*server_);
  {
    templatelib::AOObjectServer::ClientCall call(*server_);
    reporting_twice(*server_);
    try {
      call.RaiseReportedError();
      ADD_FAILURE() << "no error";
    } catch (const com::Error &error) {
      EXPECT_EQ(error.number(), 999);
      EXPECT_EQ(error.source(), "CreateIObjectInstance");
      EXPECT_EQ(error.description(), "Instance 2 already exits in /app");
    }
  }
  // What the inner call reported was its own; the library's own calls absorb theirs, and a
  // call that reported nothing raises nothing.
  EXPECT_NO_THROW(outer.RaiseReportedError());
  templatelib::AOObjectServer::ClientCall quiet(*server_);
  EXPECT_NO_THROW(quiet.RaiseReportedError());
}

TEST_F(ServerAction, ReportsOutsideAClientCallAreAbsorbedByTheOperation) {
  server_->put_SilentMode(true);
  reporting_twice(*server_);
  EXPECT_EQ(server_->ClientReportedError, nullptr);
  templatelib::AOObjectServer::ClientCall call(*server_);
  EXPECT_NO_THROW(call.RaiseReportedError());
}

TEST_F(ServerAction, ProgressReachesTheSinksAndASinkMayCancel) {
  EXPECT_TRUE(server_->RaiseProvideFeedback("Creating Pump 1"));
  sink_->cancelling = true;
  EXPECT_FALSE(server_->RaiseProvideFeedback("Creating Pump 2"));
  int32_t action = qv::AOSA_Delete;
  server_->RaiseBeginFeedBack(action);
  EXPECT_EQ(action, qv::AOSA_Delete);
  EXPECT_EQ(sink_->told, (std::vector<std::string>{"Creating Pump 1||False", "Creating Pump 2||False", "begin 2"}));

  com::Ptr<templatelib::AOObjectServer> alone = com::make<templatelib::AOObjectServer>();
  EXPECT_TRUE(alone->RaiseProvideFeedback("Creating Pump 1"));
}

TEST_F(ServerAction, DetailsOfAnEvaluatedNodeGoIntoAnInstance) {
  tank_template_->put_InstanceBaseName("TANK");
  tank_template_->put_InstanceDescription("Tank {InstanceNumber}");
  tank_template_->put_InstanceKey("K{InstanceNumber}");
  tank_template_->put_DisableVariable("{InstanceNumber}");
  tank_template_->put_DisableValue("3");
  tank_->SetInstanceNumber(3);
  com::Ptr<qv::I_Instance> instance = com::make<templatelib::Instance>();
  server_->SetInstanceDetails(tank_, instance);
  EXPECT_EQ(instance->get_InstanceBaseName(), "TANK");
  EXPECT_EQ(instance->get_InstanceDescription(), "Tank 3");
  EXPECT_EQ(instance->get_InstanceKey(), "K3");
  EXPECT_EQ(instance->get_InstanceDisabled(), -1);
  EXPECT_EQ(instance->get_InstanceNumber(), 3);
}

TEST_F(ServerAction, TheDatabaseServerIsMadeOnceInAProcessThatEndsWithTheServerObject) {
  com::Ptr<templatelib::AOObjectServer> server = com::make<templatelib::AOObjectServer>();
  server->ConnectCDBServer();
  com::IDispatch *const first = server->CDBServer.get();
  ASSERT_NE(first, nullptr);
  server->ConnectCDBServer();
  EXPECT_EQ(server->CDBServer.get(), first);
  EXPECT_EQ(database_servers(), 1u);

  server.reset();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (database_servers() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(database_servers(), 0u);
}

TEST_F(ServerAction, AnUnregisteredDatabaseServerFailsWith429) {
  settings::Changes changes;
  changes.remove_key("Software\\Classes\\QorvCDBServer.cQorv6");
  ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  server_->CDBServer.reset();
  try {
    server_->ConnectCDBServer();
    ADD_FAILURE() << "connected";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 429);
  }
  EXPECT_FALSE(server_->CDBServer);
}

TEST_F(ServerAction, AnInstanceAnnouncementReachesAClientOfTheHubInItsOwnProcess) {
  const com::Variant peer = listener();
  const com::Variant nothing{com::Ptr<com::IDispatch>()};
  server_->Announce(qv::AO_INSTANCES_CREATED, nothing, nothing, com::Variant("AObjectInstancesRoot||1"));
  EXPECT_EQ(heard(peer, 1), "2(3):-,-,AObjectInstancesRoot||1\n");
}

}  // namespace
}  // namespace instancetest
