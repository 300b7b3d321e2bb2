// aohubpeer: a client of the application-object hub in a process of its own, for the tests. Its
// single-use class AOHubTestPeer.Peer fires announcements as the template library does, with
// objects of its own, records what its sink receives, and is a client of the namespace relay
// through INSEvent, which is not its default interface (as with the tree control).
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "../recording_sink.h"
#include "com/create.h"
#include "com/error.h"
#include "com/events.h"
#include "com/local_server.h"
#include "interfaces/ao_event_hub.h"
#include "interfaces/namespace_events.h"

namespace hubtest {
namespace {

std::atomic<int32_t> objects_alive{0};

// An object that an announcement carries: a template, a variable or an instance of the sender.
class ITestObject : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{02D912C0-C8C7-4A1A-909E-95BD9CD31DA0}")
  virtual std::string get_Name() = 0;
};

QV_COM_TABLE(ITestObject, QV_COM_GET(ITestObject, Name, 1))

class TestObject final : public com::Object<TestObject, ITestObject> {
 public:
  explicit TestObject(std::string name) : name_(std::move(name)) { ++objects_alive; }
  ~TestObject() override { --objects_alive; }
  std::string get_Name() override { return name_; }

 private:
  std::string name_;
};

class IAOHubPeer : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{54F0785B-BCB6-4EB7-A8E3-57D00E698204}")
  virtual int32_t ProcessId() = 0;
  // Registers with the hub and connects the recording sink to the event object.
  virtual void Listen() = 0;
  // Releases the event object, then makes a call of no effect on the hub, which reaches it after
  // the release.
  virtual void StopListening() = 0;
  virtual void Hold(bool held) = 0;
  // What the sink received, one event a line ("dispid(count):arg,arg"): an object as <its Name>,
  // read when the log is asked for, Nothing as "-".
  virtual std::string get_Log() = 0;
  virtual int32_t get_Count() = 0;
  // Lets go of the received events and their objects.
  virtual void Forget() = 0;
  // IAOEventHub.FireEvent with the object and three extras, each given as a text: "?" for
  // Missing, "-" for Nothing, "<name>" for a new object of this process of that name, any other
  // text as it stands. Checks that the code and the object come back unchanged (5 otherwise).
  virtual void Fire(int32_t code, const std::string &object, const std::string &extra1, const std::string &extra2,
                    const std::string &extra3) = 0;
  // The objects of this process that are still alive.
  virtual int32_t get_Alive() = 0;
  // INSEventHub: Register with this peer, its FireEvent, Unregister with the identifier given.
  virtual void JoinRelay() = 0;
  virtual std::string get_RelayID() = 0;
  virtual void RelayFire(int32_t code, const std::string &ads_path, const std::string &ads_class,
                         const std::string &property_name, const std::string &new_value,
                         const std::string &old_value) = 0;
  virtual void LeaveRelay() = 0;
  // The INSEvent calls received, one a line: "path,class,name,new,old" for PropertyChanged, then
  // "added:path,class,info", "deleted:path,class,info", "renamed:old path,new name,class,info".
  virtual std::string get_RelayLog() = 0;
};

QV_COM_TABLE(IAOHubPeer,
             QV_COM_METHOD(IAOHubPeer, ProcessId, 1),
             QV_COM_METHOD(IAOHubPeer, Listen, 2),
             QV_COM_METHOD(IAOHubPeer, StopListening, 3),
             QV_COM_METHOD(IAOHubPeer, Hold, 4),
             QV_COM_GET(IAOHubPeer, Log, 5),
             QV_COM_GET(IAOHubPeer, Count, 6),
             QV_COM_METHOD(IAOHubPeer, Forget, 7),
             QV_COM_METHOD(IAOHubPeer, Fire, 8),
             QV_COM_GET(IAOHubPeer, Alive, 9),
             QV_COM_METHOD(IAOHubPeer, JoinRelay, 10),
             QV_COM_GET(IAOHubPeer, RelayID, 11),
             QV_COM_METHOD(IAOHubPeer, RelayFire, 12),
             QV_COM_METHOD(IAOHubPeer, LeaveRelay, 13),
             QV_COM_GET(IAOHubPeer, RelayLog, 14))

com::Variant value_of(const std::string &text) {
  if (text == "?") return com::Variant::missing();
  if (text == "-") return com::Variant(com::Ptr<com::IDispatch>());
  if (text.size() > 2 && text.front() == '<' && text.back() == '>') {
    return com::Variant(com::make<TestObject>(text.substr(1, text.size() - 2))->dispatch());
  }
  return com::Variant(text);
}

// An object's Name, or a template's ClassName.
// The name an announced object goes by: a template's or variable's Name (the root template's
// ClassName), an instantiated object's InstanceID, an instance's InstanceKey.
std::string name_of(const com::Variant &object) {
  for (const char *member : {"Name", "ClassName", "InstanceID"}) {
    try {
      return com::CStr(com::get(object, member));
    } catch (const com::Error &error) {
      if (error.number() != com::err::no_member) throw;
    }
  }
  return com::CStr(com::get(object, "InstanceKey"));
}

std::string text_of(const com::Variant &value) {
  if (value.is_missing()) return "?";
  if (value.is_object()) return value.is_nothing() ? "-" : "<" + name_of(value) + ">";
  return com::CStr(value);
}

class AOHubPeer final : public com::Object<AOHubPeer, IAOHubPeer, qv::INSEvent> {
 public:
  AOHubPeer() : sink_(new RecordingSink(qv::IAOEventServerEvents::iid)) {}

  int32_t ProcessId() override { return static_cast<int32_t>(::getpid()); }
  void Listen() override {
    events_ = hub()->RegisterForEvents();
    com::advise(com::Variant(events_), qv::IAOEventServerEvents::iid, com::Variant(com::Ptr<com::IDispatch>(sink_.get())));
  }
  void StopListening() override {
    events_ = nullptr;
    std::string unknown;
    com::query<qv::INSEventHub>(hub())->Unregister(unknown);
  }
  void Hold(bool held) override { sink_->hold(held); }
  std::string get_Log() override {
    std::string log;
    for (const hubs::Event &event : sink_->events()) {
      log += std::to_string(event.id) + "(" + std::to_string(event.args.size()) + "):";
      for (size_t i = 0; i < event.args.size(); ++i) log += (i > 0 ? "," : "") + text_of(event.args[i]);
      log += "\n";
    }
    return log;
  }
  int32_t get_Count() override { return static_cast<int32_t>(sink_->size()); }
  void Forget() override { sink_->forget(); }
  void Fire(int32_t code, const std::string &object, const std::string &extra1, const std::string &extra2,
            const std::string &extra3) override {
    int32_t sent = code;
    com::Variant announced = value_of(object), first = value_of(extra1), second = value_of(extra2),
                 third = value_of(extra3), fourth = com::Variant::missing(), fifth = fourth;
    com::Variant kept = announced;
    hub()->FireEvent(sent, announced, first, second, third, fourth, fifth);
    if (sent != code || !same(kept, announced)) com::raise(com::err::invalid_call);
  }
  int32_t get_Alive() override { return objects_alive; }

  void JoinRelay() override {
    relay_ = com::query<qv::INSEventHub>(hub());
    com::Variant me(com::Ptr<com::IDispatch>(static_cast<qv::INSEvent *>(this)));
    relay_->Register(me);
  }
  std::string get_RelayID() override { return id(); }
  void RelayFire(int32_t code, const std::string &ads_path, const std::string &ads_class,
                 const std::string &property_name, const std::string &new_value,
                 const std::string &old_value) override {
    com::Variant nothing{com::Ptr<com::IDispatch>()};
    std::string texts[] = {ads_path, ads_class, property_name, new_value, old_value};
    relay_->FireEvent(code, nothing, texts[0], texts[1], texts[2], texts[3], texts[4]);
  }
  void LeaveRelay() override {
    std::string mine = id();
    relay_->Unregister(mine);
  }
  std::string get_RelayLog() override {
    std::lock_guard lock(mutex_);
    return relay_log_;
  }

  std::string get_ID() override { return id(); }
  void put_ID(const std::string &id) override {
    std::lock_guard lock(mutex_);
    id_ = id;
  }
  void PropertyChanged(std::string &ads_path, std::string &ads_class, std::string &property_name,
                       std::string &new_value, std::string &old_value) override {
    log_relayed(ads_path + "," + ads_class + "," + property_name + "," + new_value + "," + old_value);
  }
  void PropertyAdded(std::string &, std::string &, std::string &, std::string &) override {}
  void PropertyDeleted(std::string &, std::string &, std::string &) override {}
  void AddedADsNode(std::string &ads_path, std::string &ads_class, std::string &info) override {
    log_relayed("added:" + ads_path + "," + ads_class + "," + info);
  }
  void DeletedADsNode(std::string &ads_path, std::string &ads_class, std::string &info) override {
    log_relayed("deleted:" + ads_path + "," + ads_class + "," + info);
  }
  void RenamedADsNode(std::string &old_ads_path, std::string &new_ads_name, std::string &ads_class,
                      std::string &info) override {
    log_relayed("renamed:" + old_ads_path + "," + new_ads_name + "," + ads_class + "," + info);
  }

 private:
  void log_relayed(const std::string &line) {
    std::lock_guard lock(mutex_);
    relay_log_ += line + "\n";
  }
  static bool same(const com::Variant &a, const com::Variant &b) {
    if (a.is_object() != b.is_object()) return false;
    return a.is_object() ? com::same_object(a.object(), b.object()) : a.is_missing() == b.is_missing();
  }
  std::string id() {
    std::lock_guard lock(mutex_);
    return id_;
  }
  com::Ptr<qv::IAOEventHub> hub() {
    if (!hub_) hub_ = com::create<qv::IAOEventHub>(qv::ao_event_hub_progid);
    return hub_;
  }

  com::Ptr<qv::IAOEventHub> hub_;
  com::Ptr<qv::INSEventHub> relay_;
  com::Ptr<com::IDispatch> events_;
  com::Ptr<RecordingSink> sink_;
  std::mutex mutex_;
  std::string id_, relay_log_;
};

const com::ClassInfo peer_class{{.clsid = com::Guid::of("{54F0785B-BCB6-4EB7-A8E3-57D00E698205}"),
                                 .description = "AO Hub Test Peer",
                                 .progid = "AOHubTestPeer.Peer",
                                 .server = com::Server::local,
                                 .instancing = com::Instancing::single_use},
                                &com::create_object<AOHubPeer>};

}  // namespace
}  // namespace hubtest

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&hubtest::peer_class};
  return com::serve_classes(argc, argv, classes);
}
