// hubpeer: a client of the table-change hub in a process of its own, for the tests. Its
// single-use class HubTestPeer.Peer registers with the hub and records what its sink receives,
// and fires events at the hub as the server and the editors do.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "../recording_sink.h"
#include "com/array.h"
#include "com/create.h"
#include "com/events.h"
#include "com/local_server.h"

namespace hubtest {
namespace {

class IHubPeer : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{0B3E6F21-7C4D-4E59-8A12-9D6C5B4A3F01}")
  virtual int32_t ProcessId() = 0;
  // Creates the hub, registers with the category and connects the recording sink.
  virtual void Listen(int32_t category) = 0;
  virtual void put_Enabled(bool enabled) = 0;
  virtual void CloseEvents() = 0;
  virtual void Hold(bool held) = 0;
  // What the sink received, one event a line ("dispid(count):arg,arg").
  virtual std::string get_Log() = 0;
  virtual int32_t get_Count() = 0;
  // IQorvEventHub.FireEvent with a record path of that text ("" for Nothing) and two values
  // (Missing for a value of "?"), then waits delay milliseconds before it returns.
  virtual void Fire(int32_t code, const std::string &path, const std::string &value1, const std::string &value2,
                    int32_t delay) = 0;
  // count record updates with value 2 = 1 .. count, through IQorvEventSender.
  virtual void FireMany(int32_t count) = 0;
  // A block of three: updates of the three paths given, value 2 of the second Missing.
  virtual void FireBlock(const std::string &id, const std::string &path1, const std::string &path2,
                         const std::string &path3) = 0;
};

QV_COM_TABLE(IHubPeer,
             QV_COM_METHOD(IHubPeer, ProcessId, 1),
             QV_COM_METHOD(IHubPeer, Listen, 2),
             QV_COM_LET(IHubPeer, Enabled, 3),
             QV_COM_METHOD(IHubPeer, CloseEvents, 4),
             QV_COM_METHOD(IHubPeer, Hold, 5),
             QV_COM_GET(IHubPeer, Log, 6),
             QV_COM_GET(IHubPeer, Count, 7),
             QV_COM_METHOD(IHubPeer, Fire, 8),
             QV_COM_METHOD(IHubPeer, FireMany, 9),
             QV_COM_METHOD(IHubPeer, FireBlock, 10))

com::Variant path_of(const std::string &text) {
  if (text.empty()) return com::Variant(com::Ptr<com::IDispatch>());
  com::Variant path = com::CreateObject("QorvCDBObjects.cRecordPath");
  com::call(path, "SetPathText", text);
  return path;
}

com::Variant value_of(const std::string &text) { return text == "?" ? com::Variant::missing() : com::Variant(text); }

class HubPeer final : public com::Object<HubPeer, IHubPeer> {
 public:
  HubPeer() : sink_(new RecordingSink) {}

  int32_t ProcessId() override { return static_cast<int32_t>(::getpid()); }
  void Listen(int32_t category) override {
    events_ = hub()->RegisterForEvents(category);
    com::advise(com::Variant(events_), qv::IQorvEventServerEvents::iid, com::Variant(com::Ptr<com::IDispatch>(sink_.get())));
  }
  void put_Enabled(bool enabled) override { events_->put_EventsEnabled(enabled); }
  void CloseEvents() override { events_->Close(); }
  void Hold(bool held) override { sink_->hold(held); }
  std::string get_Log() override {
    std::string log;
    for (const hubs::Event &event : sink_->events()) log += describe(event) + "\n";
    return log;
  }
  int32_t get_Count() override { return static_cast<int32_t>(sink_->size()); }
  void Fire(int32_t code, const std::string &path, const std::string &value1, const std::string &value2,
            int32_t delay) override {
    com::Variant target = path_of(path), first = value_of(value1), second = value_of(value2);
    com::Variant third = com::Variant::missing(), fourth = third, fifth = third;
    hub()->FireEvent(code, target, first, second, third, fourth, fifth);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  }
  void FireMany(int32_t count) override {
    com::Ptr<qv::IQorvEventSender> sender = com::query<qv::IQorvEventSender>(hub());
    for (int32_t n = 1; n <= count; ++n) {
      sender->FireEvent(qv::CDB_UPDATED_RECORD, path_of("/apps/p/ALARM/SHARED/T"), com::Variant("x"), com::Variant(n),
                        com::Variant::missing(), com::Variant::missing(), com::Variant::missing());
    }
  }
  void FireBlock(const std::string &id, const std::string &path1, const std::string &path2,
                 const std::string &path3) override {
    com::Array types(com::VarType::Variant, {com::Bounds{0, 3}}), objects = types, values1 = types,
        values2 = types, values3 = types;
    const std::string paths[] = {path1, path2, path3};
    for (int32_t i = 1; i <= 3; ++i) {
      types.set({i}, int32_t{2});
      objects.set({i}, path_of(paths[i - 1]));
      values1.set({i}, paths[i - 1]);
      values2.set({i}, i == 2 ? com::Variant::missing() : com::Variant("v" + std::to_string(i)));
      values3.set({i}, com::Variant::missing());
    }
    com::Variant a(types), b(objects), c(values1), d(values2), e(values3), f(values3), g(values3);
    hub()->FireBlockEvent(com::Variant(id), 3, a, b, c, d, e, f, g);
  }

 private:
  com::Ptr<qv::IQorvEventHub> hub() {
    if (!hub_) hub_ = com::create<qv::IQorvEventHub>(qv::event_hub_progid);
    return hub_;
  }

  com::Ptr<qv::IQorvEventHub> hub_;
  com::Ptr<qv::IQorvEventServer> events_;
  com::Ptr<RecordingSink> sink_;
};

const com::ClassInfo peer_class{{.clsid = com::Guid::of("{0B3E6F21-7C4D-4E59-8A12-9D6C5B4A3F02}"),
                                 .description = "Hub Test Peer",
                                 .progid = "HubTestPeer.Peer",
                                 .server = com::Server::local,
                                 .instancing = com::Instancing::single_use},
                                &com::create_object<HubPeer>};

}  // namespace
}  // namespace hubtest

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&hubtest::peer_class};
  return com::serve_classes(argc, argv, classes);
}
