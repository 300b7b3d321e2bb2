// A template server whose instances generate their records and files through the configuration
// database server in a process of its own, on copies of the sample installation and application,
// with the table-change hub in its own process and a sink of the hub's events in the test process.
// The Tank node of the fixture's tree works on the installation copy.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "com/create.h"
#include "com/events.h"
#include "com/late_binding.h"
#include "installation_variable.h"
#include "instance_services_fixture.h"
#include "interfaces/ao_event_hub.h"
#include "interfaces/event_hub.h"
#include "recording_sink.h"

namespace instancetest {

class GenerationProcessTest : public InstanceServicesTest {
 protected:
  GenerationProcessTest() {
    std::filesystem::copy(std::string(QV_SAMPLES_DIR) + "/install", qorv_, std::filesystem::copy_options::recursive);
    tank_->get_Parent()->put_Qorv(qorv_);
    tank_->put_Qorv(qorv_);
    com::advise(com::Variant(events_), qv::IQorvEventServerEvents::iid,
                com::Variant(com::Ptr<com::IDispatch>(sink_.get())));
  }
  ~GenerationProcessTest() override { events_->Close(); }

  // The events that reached the sink since the last call, each as "dispid(count):arguments" (a
  // record path as "<its text>"), up to a marker that this call sends through the hub last.
  std::vector<std::string> events() {
    int32_t code = qv::CDB_ADDED_TAG;
    com::Variant nothing = com::Variant::nothing(), application("end"), tag("marker"),
                 missing = com::Variant::missing();
    hub_->FireEvent(code, nothing, application, tag, missing, missing, missing);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::string> lines;
    bool marked = false;
    while (!marked && std::chrono::steady_clock::now() < deadline) {
      // A call to the hub serves the events that reach the sink while it waits for the
      // answer.
      events_->get_EventsEnabled();
      lines.clear();
      for (const hubs::Event &event : sink_->events()) lines.push_back(hubtest::describe(event));
      marked = !lines.empty() && lines.back() == "5(2):end,marker";
      if (!marked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(marked) << "the marker did not arrive";
    if (marked) lines.pop_back();
    sink_->forget();
    return lines;
  }

  // The records of the object's instances, in instance order.
  Rows records_of(const std::string &id) const {
    return rows(database(), "SELECT RowID FROM RowIDs WHERE InstanceID = '" + id + "' ORDER BY InstanceNumber");
  }
  // What the application-object hub's listener heard before a marker this call sends last, one
  // event a line.
  std::string heard_before_marker(const com::Variant &hub) {
    server_->Announce(qv::AO_TEMPLATE_DELETED, com::Variant::nothing(), com::Variant(app_), com::Variant("marker"));
    const std::string marker = "7(2):" + app_ + ",marker\n";
    // The hub keeps each listener's events in order: once the marker is there, so is everything
    // announced before it, however many events were still on their way when this call began.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string log = com::CStr(com::get(hub, "Log"));
    while (!log.ends_with(marker) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      log = com::CStr(com::get(hub, "Log"));
    }
    com::call(hub, "Forget");
    EXPECT_TRUE(log.ends_with(marker)) << log;
    return log.ends_with(marker) ? log.substr(0, log.size() - marker.size()) : log;
  }
  static std::string bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The instance operations as clients call them, late-bound through the client interface.
  const com::Ptr<qv::IAOServer> client_ = com::query<qv::IAOServer>(server_);
  std::string qorv_ = dir_ / "qorv";
  InstallationVariable installation_{qorv_};
  com::Ptr<qv::IQorvEventHub> hub_ = com::create<qv::IQorvEventHub>(qv::event_hub_progid);
  com::Ptr<qv::IQorvEventServer> events_ = hub_->RegisterForEvents(0);
  com::Ptr<hubtest::RecordingSink> sink_{new hubtest::RecordingSink};
};

}  // namespace instancetest
