// The interfaces that the test server's classes and the tests' own objects carry across
// processes.
#pragma once

#include <string>

#include "com/basic.h"
#include "com/member_table.h"
#include "com/object.h"

namespace comtest {

using com::Ptr;
using com::Variant;

inline constexpr com::Guid single_use_clsid = com::Guid::of("{5B0E7C41-3A8E-4C55-9D3B-61F0A2C9E101}");
inline constexpr com::Guid hub_clsid = com::Guid::of("{5B0E7C41-3A8E-4C55-9D3B-61F0A2C9E102}");
inline constexpr com::Guid failing_clsid = com::Guid::of("{5B0E7C41-3A8E-4C55-9D3B-61F0A2C9E103}");
inline constexpr com::Guid mta_clsid = com::Guid::of("{5B0E7C41-3A8E-4C55-9D3B-61F0A2C9E104}");

// The single-use class.
class IRemoteTest : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{8E0C33E6-1B76-4F2B-A0F4-7C1D2E3F4A01}")
  virtual void Nothing() = 0;
  // Leaves the caller's values as they are (they travel to the server and back).
  virtual void Pass(Variant &values) = 0;
  virtual int32_t ProcessId() = 0;
  // Every element of the caller's array changes: "x" becomes "x!", Empty "(empty)", Missing
  // "(missing)".
  virtual void Touch(Variant &values) = 0;
  // Adds 1 to the caller's number, then raises fail_number when it is not 0.
  virtual void BumpThenFail(int32_t &number, int32_t fail_number) = 0;
  virtual void Fail(int32_t number, const std::string &source, const std::string &description) = 0;
  // Calls BlockStatusBegin(rows), BlockStatus(1 .. rows) and BlockStatusEnd on status.
  virtual void Report(Ptr<com::IDispatch> status, int32_t rows) = 0;
  // hub.FireSync(name), from this process.
  virtual void CallHub(const Variant &hub, const std::string &name) = 0;
  // hub.FireQueued(name & n) for n = 1 .. count.
  virtual void FireQueued(const Variant &hub, const std::string &name, int32_t count) = 0;
  // hub.FireAsk(answer) with answer by reference; answers what came back.
  virtual Variant Ask(const Variant &hub, const Variant &answer) = 0;
  // Waits until the peer kills the process (for the test of a call under way).
  virtual void Hang() = 0;
  // A sink of this process that logs what reaches it and appends "+<tag>" to each answer.
  virtual Ptr<com::IDispatch> MakeSink(const std::string &tag) = 0;
  // Creates a single-use object of this class for this process to hold; answers its process.
  virtual int32_t StartOwnServer() = 0;
  // Returns after milliseconds.
  virtual void Pause(int32_t milliseconds) = 0;
  // How often the server's own wait hook ran (COMTEST_SERVER_MODE=hook): in calls, or in the
  // idle loop.
  virtual int32_t HookWaits(bool in_call) = 0;
  // Sets RowId of the caller's by-value record.
  virtual void SetRow(const Variant &record, int32_t row) = 0;
  // Makes a by-value record with path and keeps it in hub.Kept.
  virtual void KeepRecord(const Variant &hub, const std::string &path) = 0;
  // Turns the caller's flag over and hands the caller this object, then raises fail_number when
  // it is not 0.
  virtual void FlipThenFail(bool &flag, Ptr<IRemoteTest> &self, int32_t fail_number) = 0;
  // Adds 1 to the caller's number and answers code as its success code.
  virtual com::HResult Answer(int32_t code, int32_t &number) = 0;
};

// The multi-use hub class: sinks in connection order, events fired at once or queued.
class IHubTest : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{8E0C33E6-1B76-4F2B-A0F4-7C1D2E3F4A02}")
  virtual int32_t Advise(Ptr<com::IDispatch> sink) = 0;
  virtual int32_t get_SinkCount() = 0;
  virtual int32_t ProcessId() = 0;
  // Calls Event(name) on each sink before returning.
  virtual void FireSync(const std::string &name) = 0;
  // Queues Event(name) to each sink and returns; the sinks get it from the hub's loop.
  virtual void FireQueued(const std::string &name) = 0;
  // Calls Ask(answer) on each sink in turn with the one by-reference answer.
  virtual void FireAsk(Variant &answer) = 0;
  // Returns at once; milliseconds later the hub's loop calls Event(name) on each sink.
  virtual void FireLater(const std::string &name, int32_t milliseconds) = 0;
  // Keeps a value (objects too) for later reads.
  virtual void put_Kept(const Variant &value) = 0;
  virtual Variant get_Kept() = 0;
};

// The multithreaded class: its calls run on the server's pool, concurrently, and a worker
// thread of each object fires its events.
class IMtaTest : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{8E0C33E6-1B76-4F2B-A0F4-7C1D2E3F4A05}")
  virtual int32_t ProcessId() = 0;
  // Waits until parties calls are inside Meet at once (at most a few seconds); answers whether
  // they were.
  virtual bool Meet(int32_t parties) = 0;
  virtual int32_t Advise(Ptr<com::IDispatch> sink) = 0;
  // The object's worker thread calls Event(name) on each sink; returns when it has, with the
  // first error a sink raised.
  virtual void FireFromWorker(const std::string &name) = 0;
};

// What a client's sink offers the hub.
class ISinkTest : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{8E0C33E6-1B76-4F2B-A0F4-7C1D2E3F4A03}")
  virtual void Event(const std::string &name) = 0;
  virtual void Ask(Variant &answer) = 0;
  // What reached the sink, each followed by ";".
  virtual std::string get_Log() = 0;
};

// The progress call-back a client hands to a call.
class IStatusTest : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{8E0C33E6-1B76-4F2B-A0F4-7C1D2E3F4A04}")
  virtual void BlockStatusBegin(int32_t rows) = 0;
  virtual void BlockStatus(int32_t row) = 0;
  virtual void BlockStatusEnd() = 0;
};

// A sink that logs its events and answers, in the process that makes it.
class RecordingSink final : public com::Object<RecordingSink, ISinkTest> {
 public:
  explicit RecordingSink(std::string tag) : tag_(std::move(tag)) {}
  void Event(const std::string &name) override { log_ += name + ";"; }
  void Ask(Variant &answer) override {
    log_ += "ask;";
    answer = Variant(com::CStr(answer) + "+" + tag_);
  }
  std::string get_Log() override { return log_; }

 private:
  std::string tag_;
  std::string log_;
};

}  // namespace comtest
