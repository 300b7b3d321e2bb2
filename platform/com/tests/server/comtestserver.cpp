// comtestserver: the test server, which serves a single-use holder, a single-use test class, a
// multi-use hub and a class whose creation fails, and writes or removes their registration on
// -RegServer and -UnregServer. COMTEST_SERVER_MODE=exit makes it end at once, before it answers
// its creator.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "com/apartment.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "com/library.h"
#include "com/local_server.h"
#include "com/server_command.h"
#include "holder.h"
#include "remote_test_interfaces.h"

namespace comtest {
namespace {

class RemoteTest final : public com::Object<RemoteTest, IRemoteTest> {
 public:
  void Nothing() override {}
  int32_t ProcessId() override { return static_cast<int32_t>(::getpid()); }
  void Touch(Variant &values) override {
    com::Array &array = values.array();
    for (int64_t i = 0; i < array.size(); ++i) {
      Variant item = array.at(i);
      if (item.is_missing()) {
        array.set_at(i, "(missing)");
      } else if (item.is_empty()) {
        array.set_at(i, "(empty)");
      } else {
        array.set_at(i, com::CStr(item) + "!");
      }
    }
  }
  void BumpThenFail(int32_t &number, int32_t fail_number) override {
    ++number;
    if (fail_number != 0) throw com::Error(fail_number, "RemoteTest", "asked to fail");
  }
  void Fail(int32_t number, const std::string &source, const std::string &description) override {
    throw com::Error(number, source, description);
  }
  void Report(Ptr<com::IDispatch> status, int32_t rows) override {
    Variant target(status);
    com::call(target, "BlockStatusBegin", rows);
    for (int32_t row = 1; row <= rows; ++row) com::call(target, "BlockStatus", row);
    com::call(target, "BlockStatusEnd");
  }
  void CallHub(const Variant &hub, const std::string &name) override { com::call(hub, "FireSync", name); }
  void FireQueued(const Variant &hub, const std::string &name, int32_t count) override {
    for (int32_t n = 1; n <= count; ++n) com::call(hub, "FireQueued", name + std::to_string(n));
  }
  Variant Ask(const Variant &hub, const Variant &answer) override {
    Variant value = answer;
    com::call(hub, "FireAsk", Variant::ref(value));
    return value;
  }
  void Hang() override {
    for (;;) ::pause();
  }
  Ptr<com::IDispatch> MakeSink(const std::string &tag) override { return com::make<RecordingSink>(tag)->dispatch(); }
  int32_t StartOwnServer() override {
    own_ = com::CreateObject("ComTestServer.RemoteTest");
    return com::CLng(com::call(own_, "ProcessId"));
  }

 private:
  Variant own_;
};

class HubTest final : public com::Object<HubTest, IHubTest> {
 public:
  int32_t Advise(Ptr<com::IDispatch> sink) override {
    sinks_.push_back(std::move(sink));
    return static_cast<int32_t>(sinks_.size());
  }
  int32_t get_SinkCount() override { return static_cast<int32_t>(sinks_.size()); }
  int32_t ProcessId() override { return static_cast<int32_t>(::getpid()); }
  void FireSync(const std::string &name) override {
    each([&](const Variant &sink) { com::call(sink, "Event", name); });
  }
  void FireQueued(const std::string &name) override {
    Ptr<HubTest> self(this);
    com::post([self, name] { self->FireSync(name); });
  }
  void FireAsk(Variant &answer) override {
    each([&](const Variant &sink) { com::call(sink, "Ask", Variant::ref(answer)); });
  }
  void put_Kept(const Variant &value) override { kept_ = value; }
  Variant get_Kept() override { return kept_; }

 private:
  // Calls every sink in connection order; a sink whose process is gone is dropped.
  template <class F>
  void each(F &&call) {
    std::vector<Ptr<com::IDispatch>> sinks = sinks_;
    for (const Ptr<com::IDispatch> &sink : sinks) {
      try {
        call(Variant(sink));
      } catch (const com::Error &error) {
        if (error.number() != com::err::server_unavailable) throw;
        std::erase(sinks_, sink);
      }
    }
  }

  std::vector<Ptr<com::IDispatch>> sinks_;
  Variant kept_;
};

}  // namespace
}  // namespace comtest

namespace {

const com::ClassInfo served_class{
    {.clsid = com::Guid::of("{6A1D2E32-0B7C-4F37-9E55-3C1B7A9D0E21}"),
     .description = "Served Holder Class",
     .progid = "ComTestServer.Holder.1",
     .version_independent_progid = "ComTestServer.Holder",
     .server = com::Server::local,
     .instancing = com::Instancing::single_use},
    &com::create_object<comtest::Holder>};

const com::ClassInfo remote_class{{.clsid = comtest::single_use_clsid,
                                   .description = "Remote Test Class",
                                   .progid = "ComTestServer.RemoteTest",
                                   .server = com::Server::local,
                                   .instancing = com::Instancing::single_use},
                                  &com::create_object<comtest::RemoteTest>};

const com::ClassInfo hub_class{{.clsid = comtest::hub_clsid,
                                .description = "Hub Test Class",
                                .progid = "ComTestServer.HubTest",
                                .server = com::Server::local,
                                .instancing = com::Instancing::multi_use},
                               &com::create_object<comtest::HubTest>};

com::Ptr<com::IDispatch> create_failing() {
  throw com::Error(517, "cqorv6:OpenAC||Return Value = 0,FldName=ACFile,FldValue=X,ValFldName=ACFile,ValFldValue=X",
                   "The table definition could not be opened");
}

const com::ClassInfo failing_class{{.clsid = comtest::failing_clsid,
                                    .description = "Failing Test Class",
                                    .progid = "ComTestServer.Failing",
                                    .server = com::Server::local,
                                    .instancing = com::Instancing::single_use},
                                   &create_failing};

}  // namespace

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&served_class, &remote_class, &hub_class, &failing_class};
  com::ServerCommand command(argc, argv);
  if (command.registers() || command.unregisters()) {
    settings::Status status = com::register_classes(classes, com::program_path(), command.unregisters());
    return status == settings::Status::ok ? 0 : 1;
  }
  const char *mode = std::getenv("COMTEST_SERVER_MODE");
  if (mode != nullptr && std::string(mode) == "exit") return 3;
  com::ApartmentScope apartment;
  com::LocalServer server(classes);
  return server.run() ? 0 : 2;
}
