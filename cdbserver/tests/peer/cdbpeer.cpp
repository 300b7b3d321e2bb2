// cdbpeer: another client of the database server in a process of its own, for the tests. Its
// single-use class CdbTestPeer.Listener creates a server object of its own, registers through the
// server's ICDBData.RegisterForEvents and records what its sink receives, as a second grid on a
// table follows the changes of the first.
#include "com/create.h"
#include "com/events.h"
#include "com/local_server.h"
#include "interfaces/cdb_data.h"
#include "recording_sink.h"

namespace cdbtest {
namespace {

class IListener : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{5F0C2A61-8E3B-4D17-9A44-2B6E7C1D9F01}")
  // Creates the server object with the installation directory and registers for its events.
  virtual void Listen(const std::string &install) = 0;
  // What the sink received, one event a line ("dispid(count):arg,arg").
  virtual std::string get_Log() = 0;
  virtual int32_t get_Count() = 0;
};

QV_COM_TABLE(IListener,
             QV_COM_METHOD(IListener, Listen, 1),
             QV_COM_GET(IListener, Log, 2),
             QV_COM_GET(IListener, Count, 3))

class Listener final : public com::Object<Listener, IListener> {
 public:
  Listener() : sink_(new hubtest::RecordingSink) {}

  void Listen(const std::string &install) override {
    server_ = com::CreateObject("QorvCDBServer.cQorv6");
    com::Ptr<qv::ICDBData> data = com::query<qv::ICDBData>(server_.object());
    data->put_Qorv(install);
    int32_t category = 1;
    events_ = data->RegisterForEvents(category);
    com::advise(com::Variant(events_), qv::IQorvEventServerEvents::iid,
                com::Variant(com::Ptr<com::IDispatch>(sink_.get())));
  }
  std::string get_Log() override {
    std::string log;
    for (const hubs::Event &event : sink_->events()) log += hubtest::describe(event) + "\n";
    return log;
  }
  int32_t get_Count() override { return static_cast<int32_t>(sink_->size()); }

 private:
  com::Variant server_;
  com::Ptr<com::IDispatch> events_;
  com::Ptr<hubtest::RecordingSink> sink_;
};

const com::ClassInfo listener_class{{.clsid = com::Guid::of("{5F0C2A61-8E3B-4D17-9A44-2B6E7C1D9F02}"),
                                     .description = "Database Server Test Listener",
                                     .progid = "CdbTestPeer.Listener",
                                     .server = com::Server::local,
                                     .instancing = com::Instancing::single_use},
                                    &com::create_object<Listener>};

}  // namespace
}  // namespace cdbtest

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&cdbtest::listener_class};
  return com::serve_classes(argc, argv, classes);
}
