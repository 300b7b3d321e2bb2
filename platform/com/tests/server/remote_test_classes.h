// The classes of the test server, also made in process by the benchmarks.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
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

// How often the server's own wait hook ran, in the idle loop and in calls.
inline std::atomic<int32_t> idle_waits{0};
inline std::atomic<int32_t> call_waits{0};

// Each by-reference method changes its arguments before it throws, so a caller can tell whether
// values written before a failure come back along with the error.
class RemoteTest final : public com::Object<RemoteTest, IRemoteTest> {
 public:
  void Nothing() override {}
  void Pass(Variant &) override {}
  int32_t ProcessId() override { return static_cast<int32_t>(::getpid()); }
  void Touch(Variant &values) override {
    // A reference into the caller's Variant, so each set_at edits the caller's own array: the
    // elements 5, Empty and a missing value become "5!", "(empty)" and "(missing)".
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
  void FlipThenFail(bool &flag, Ptr<IRemoteTest> &self, int32_t fail_number) override {
    flag = !flag;
    self = Ptr<IRemoteTest>(this);
    if (fail_number != 0) throw com::Error(fail_number, "RemoteTest", "asked to fail");
  }
  // Hands the code back as the method's result instead of throwing, and number goes up whatever
  // the code is.
  com::HResult Answer(int32_t code, int32_t &number) override {
    ++number;
    return static_cast<com::HResult>(code);
  }
  void Fail(int32_t number, const std::string &source, const std::string &description) override {
    throw com::Error(number, source, description);
  }
  // For rows = 3 the target gets BlockStatusBegin(3), BlockStatus 1, 2 and 3, then BlockStatusEnd.
  // An error from one of these calls leaves at once, without the end call.
  void Report(Ptr<com::IDispatch> status, int32_t rows) override {
    Variant target(status);
    com::call(target, "BlockStatusBegin", rows);
    for (int32_t row = 1; row <= rows; ++row) com::call(target, "BlockStatus", row);
    com::call(target, "BlockStatusEnd");
  }
  void CallHub(const Variant &hub, const std::string &name) override { com::call(hub, "FireSync", name); }
  void FireQueued(const Variant &hub, const std::string &name, int32_t count) override {
    // "e" with a count of 3 queues "e1", "e2" and "e3"; each call returns once the hub has posted
    // the event, before it fires.
    for (int32_t n = 1; n <= count; ++n) com::call(hub, "FireQueued", name + std::to_string(n));
  }
  Variant Ask(const Variant &hub, const Variant &answer) override {
    // The sinks write through a reference to this copy, as answer itself is const; a hub without
    // sinks leaves it unchanged.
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
  void Pause(int32_t milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
  // Both counts stay 0 unless a wait hook that raises them is installed, as the server does in its
  // "hook" mode.
  int32_t HookWaits(bool in_call) override { return in_call ? call_waits.load() : idle_waits.load(); }
  int32_t StartOwnServer() override {
    own_ = com::CreateObject("ComTestServer.RemoteTest");
    return com::CLng(com::call(own_, "ProcessId"));
  }

 private:
  // Keeps the object of StartOwnServer referenced after that call returns; a further call replaces
  // it.
  Variant own_;
};

class HubTest final : public com::Object<HubTest, IHubTest> {
 public:
  // Returns the number of sinks now held. A sink advised twice is listed twice and gets each event
  // twice.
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
    // The posted work runs after this call has returned, so it holds its own reference to the hub
    // and its own copy of the name.
    Ptr<HubTest> self(this);
    com::post([self, name] { self->FireSync(name); });
  }
  // All sinks share one Variant, so a later sink sees what an earlier one wrote and the last write
  // stands.
  void FireAsk(Variant &answer) override {
    each([&](const Variant &sink) { com::call(sink, "Ask", Variant::ref(answer)); });
  }
  void FireLater(const std::string &name, int32_t milliseconds) override {
    Ptr<HubTest> self(this);
    com::post([self, name, milliseconds] {
      // The wait is inside the posted work: the caller returns at once, and the thread that runs
      // the work is held up instead.
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
      self->FireSync(name);
    });
  }
  void put_Kept(const Variant &value) override { kept_ = value; }
  Variant get_Kept() override { return kept_; }

 private:
  // Calls every sink in connection order; a sink whose process is gone is dropped.
  template <class F>
  void each(F &&call) {
    // Loops over a copy, since the erase below, or an Advise made during a call, would change
    // sinks_ under the loop. A sink added meanwhile gets its first event next time.
    std::vector<Ptr<com::IDispatch>> sinks = sinks_;
    for (const Ptr<com::IDispatch> &sink : sinks) {
      try {
        call(Variant(sink));
      } catch (const com::Error &error) {
        // Any other error ends the round and reaches whoever fired; the sinks after this one are
        // not called.
        if (error.number() != com::err::server_unavailable) throw;
        std::erase(sinks_, sink);
      }
    }
  }

  std::vector<Ptr<com::IDispatch>> sinks_;
  Variant kept_;
};

// Lives in the multithreaded apartment: any pool thread runs its calls; its worker thread, which
// it starts when made and ends when released, fires the events.
class MtaTest final : public com::Object<MtaTest, IMtaTest> {
 public:
  MtaTest() : worker_([this] { fire_queued(); }) {}
  ~MtaTest() override {
    {
      // Set under the mutex, so the worker cannot miss it between testing its condition and going
      // to sleep.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
  }

  int32_t ProcessId() override { return static_cast<int32_t>(::getpid()); }
  // Shows that calls overlap: with parties = 2 the first call waits at 1 until the second makes it
  // 2, and both return true. Calls run one after another would let the first time out with false
  // after five seconds. The count is never lowered, so it covers the object's whole life.
  bool Meet(int32_t parties) override {
    ++inside_;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (inside_ < parties && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return inside_ >= parties;
  }
  int32_t Advise(Ptr<com::IDispatch> sink) override {
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
    return static_cast<int32_t>(sinks_.size());
  }
  void FireFromWorker(const std::string &name) override {
    auto firing = std::make_shared<Firing>();
    firing->name = name;
    std::unique_lock lock(mutex_);
    queue_.push_back(firing);
    // Wakes all, because the worker and the callers waiting for their firings share this condition
    // variable.
    changed_.notify_all();
    // The wait releases the mutex, which the worker needs to take the firing and to mark it done.
    changed_.wait(lock, [&] { return firing->done; });
    if (firing->failure) std::rethrow_exception(firing->failure);
  }

 private:
  // Shared by the waiting caller and the worker. The worker writes failure before it sets done
  // under the mutex, and the caller reads it only after seeing done.
  struct Firing {
    std::string name;
    bool done = false;
    std::exception_ptr failure;
  };

  void fire_queued() {
    com::ApartmentScope apartment(com::ApartmentKind::multi);
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // Reached with an empty queue only when stopping, so firings queued before the stop are
      // still delivered.
      if (queue_.empty()) return;
      std::shared_ptr<Firing> firing = queue_.front();
      queue_.pop_front();
      // Copied so that the calls below run without the mutex; a sink may take its time, or Advise
      // may come in, meanwhile.
      std::vector<Ptr<com::IDispatch>> sinks = sinks_;
      lock.unlock();
      for (const Ptr<com::IDispatch> &sink : sinks) {
        try {
          com::call(Variant(sink), "Event", firing->name);
        } catch (...) {
          // Keeps the first failure for the caller and goes on to the remaining sinks; unlike in
          // HubTest, a failing sink stays listed.
          if (!firing->failure) firing->failure = std::current_exception();
        }
      }
      lock.lock();
      firing->done = true;
      changed_.notify_all();
    }
  }

  // Atomic because Meet counts and polls without taking the mutex.
  std::atomic<int32_t> inside_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Ptr<com::IDispatch>> sinks_;
  std::deque<std::shared_ptr<Firing>> queue_;
  bool stopping_ = false;
  // Declared last so that the mutex, the condition variable and the queue exist before the thread
  // starts using them.
  std::thread worker_;
};

}  // namespace comtest
