// The template server as its clients reach it: made from its ProgID through the class registry of
// the test's settings, called through IAOServer only, on copies of the sample installation and
// application, with the configuration database server that it starts in a process of its own and
// the application-object hub in another. A sink of its progress events and one of the hub's event
// object (from RegisterForEvents) are in the test process.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "com/apartment.h"
#include "com/create.h"
#include "com/events.h"
#include "database_servers.h"
#include "feedback_log.h"
#include "installation_variable.h"
#include "interfaces/ao_event_hub.h"
#include "interfaces/qorv7defns.h"
#include "interfaces/template_data.h"
#include "recording_sink.h"
#include "server_fixture.h"
#include "table_filler.h"

namespace servertest {

using instancetest::Log;

inline constexpr const char *groups_table = "ALARM/SHARED/ALMGRP";

class ClientRoad : public ServerTest {
 protected:
  ClientRoad() {
    std::filesystem::copy(std::string(QV_SAMPLES_DIR) + "/install", qorv_, std::filesystem::copy_options::recursive);
    sample_groups_ = groups();
    feedback_->listen(com::Ptr<com::IDispatch>(client_));
    com::advise(com::Variant(hub_events_), qv::IAOEventServerEvents::iid,
                com::Variant(com::Ptr<com::IDispatch>(hub_sink_.get())));
  }

  // Record template Group as a client makes it: alarm groups of SHARED named "G" and the instance
  // number, described by the value of variable Area, a system constant "North"; the stored
  // template's ID.
  std::string group_template(const std::string &values = "GROUP=G{InstanceNumber},DESCR={Area},HORN=OFF,PRIORITY=5",
                             const std::string &attributes = "") {
    std::string description;
    com::Ptr<qv::IAOObject> made = client_->Create(app_, "Group", "", qv::AOQorvRecord, com::Variant(1), "Group",
                                                   description, "", "", "", "", "", 0, 1);
    auto area = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    area->put_Kind(5);
    area->put_Scope(1);
    area->put_ConstantValue("North");
    const com::Ptr<qv::IAOTVariable> variable =
        client_->AddTVariableToDatabase(app_, "", "Area", "North", area->get_TextForm(), "", "");
    made->get_Variables()->Add("Area", com::Variant(variable->get_ID()), com::Variant::missing(), nullptr, nullptr,
                               "");
    for (const auto &[name, value] : {std::pair<const char *, std::string>{"TablePath", groups_table},
                                      {"RecordFieldValues", values},
                                      {"RecordFieldAttributes", attributes},
                                      {"DuplicateRecordAction", "0"},
                                      {"DuplicateRecordFields", "GROUP"}}) {
      made->get_Properties()->get_Item(com::Variant(name))->put_Value(value);
    }
    EXPECT_TRUE(client_->UpdateObject(made));
    return made->get_ID();
  }

  // CreateIObject of that many instances of the template named class_name; its answer.
  std::string create(int32_t count, bool feedback = true, const std::string &class_name = "Group") {
    std::string parent_path;
    return client_->CreateIObject(app_, class_name, "", com::Variant(count), parent_path, feedback);
  }

  // The alarm groups of SHARED by name, read through the table library.
  Rows groups() const {
    cdbserver::testing::TableFiller reader(qorv_, app_, "alarm.ac");
    Rows names;
    for (const std::string &name : reader.column(reader.header("ALMGRP"), "GROUP")) {
      names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The groups of the sample with these, by name.
  Rows groups_with(const Rows &added) const {
    Rows all = sample_groups_;
    all.insert(all.end(), added.begin(), added.end());
    std::sort(all.begin(), all.end());
    return all;
  }
  // The InstanceID of the first instantiated object at the root.
  std::string first_object() {
    return client_->ReturnInstantiatedRootObjects(app_)->get_Item(com::Variant(1))->get_InstanceID();
  }

  // The instance events the hub's sink received once it has count of them, each as "<dispatch
  // id>:<instance number>"; the sink forgets them.
  std::vector<std::string> instance_events(size_t count) {
    auto instance_events_now = [&] {
      std::vector<std::string> found;
      for (const hubs::Event &event : hub_sink_->events()) {
        if (event.id < 1 || event.id > 3) continue;
        const com::Variant &instance = event.args.at(1);
        found.push_back(std::to_string(event.id) + ":" +
                        (instance.is_nothing() ? "-" : com::CStr(com::get(instance, "InstanceNumber"))));
      }
      return found;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (instance_events_now().size() < count && std::chrono::steady_clock::now() < deadline) {
      com::dispatch_ready();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<std::string> found = instance_events_now();
    hub_sink_->forget();
    return found;
  }

  // Whether the database server processes the test started come to that many within 10 s.
  static bool database_servers_become(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (instancetest::database_servers() != count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return instancetest::database_servers() == count;
  }

  std::string qorv_ = dir_ / "qorv";
  Rows sample_groups_;
  instancetest::InstallationVariable installation_{qorv_};
  com::Ptr<qv::IAOServer> client_ = com::create<qv::IAOServer>("TemplateLib.AOObjectServer");
  com::Ptr<com::IDispatch> hub_events_ = client_->RegisterForEvents();
  Log log_;
  com::Ptr<instancetest::FeedbackLog> feedback_ = com::make<instancetest::FeedbackLog>(log_);
  com::Ptr<hubtest::RecordingSink> hub_sink_{new hubtest::RecordingSink(qv::IAOEventServerEvents::iid)};
};

}  // namespace servertest
