// The classes of the test server, also made in process by the benchmarks.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <exception>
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
#include "remote_test_interfaces.h"

namespace comtest {


class RemoteTest final : public com::Object<RemoteTest, IRemoteTest> {
 public:
  void Nothing() override {}
  void Pass(Variant &) override {}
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
  void SetRow(const Variant &record, int32_t row) override { com::let(record, "RowId", row); }
  void KeepRecord(const Variant &hub, const std::string &path) override {
    Variant record = com::CreateObject("ComTestLib.Record");
    com::let(record, "Path", path);
    com::let(hub, "Kept", record);
  }
  bool Meet(int32_t parties) override {
    static std::atomic<int32_t> inside{0};
    ++inside;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (inside < parties && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return inside >= parties;
  }
  void FireFromWorker(Ptr<com::IDispatch> sink, const std::string &name) override {
    std::exception_ptr failure;
    std::thread worker([&] {
      com::ApartmentScope apartment(com::ApartmentKind::multi);
      try {
        com::call(Variant(sink), "Event", name);
      } catch (...) {
        failure = std::current_exception();
      }
    });
    worker.join();
    if (failure) std::rethrow_exception(failure);
  }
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

}  // namespace comtest
