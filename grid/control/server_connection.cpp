/*
 * Joins the grid to its server object and carries the server's change events to the grid's
 * handlers. connect makes the server, registers for events, attaches a QueuedSink and only then
 * switches events on. The sink wraps each incoming event in a closure for the queue, which decides
 * when it runs. close detaches the sink before releasing anything, so closures still waiting in
 * the queue do nothing when their turn comes.
 */
#include "server_connection.h"

#include "com/create.h"
#include "com/error.h"
#include "com/events.h"

namespace qorvgrid {
namespace {

constexpr int32_t record_change_events = 1;

// The grid's sink on its event object: each event goes through the queue to the handlers, with
// its arguments copied, since the call that brought them is over when a waiting event runs.
class QueuedSink final : public com::Object<QueuedSink, qv::IQorvEventServerEvents> {
 public:
  // delivered is kept by reference, so a function assigned to the connection after connect is
  // still called. The function and the queue must outlive the sink's attached time; once detached,
  // the sink touches neither.
  QueuedSink(EventQueue &queue, com::Ptr<qv::IQorvEventServerEvents> handlers,
             const std::function<void(int32_t)> &delivered)
      : queue_(queue), handlers_(std::move(handlers)), delivered_(delivered) {}
  // Nothing reaches the handlers once the grid lets go of its connection.
  void detach() { attached_ = false; }

  void AddedRecord(const com::Variant &path, const com::Variant &text, const com::Variant &after) override {
    // The arguments are captured by value but the sink only as a plain pointer; pass adds the
    // reference that keeps it alive. The number goes to delivered and does not choose the handler.
    pass(1, [=, this] { handlers_->AddedRecord(path, text, after); });
  }
  void UpdatedRecord(const com::Variant &path, const com::Variant &text, const com::Variant &fields) override {
    pass(2, [=, this] { handlers_->UpdatedRecord(path, text, fields); });
  }
  void DeletedRecord(const com::Variant &path, const com::Variant &text) override {
    pass(3, [=, this] { handlers_->DeletedRecord(path, text); });
  }
  void MovedRecord(const com::Variant &path, const com::Variant &text, const com::Variant &fields) override {
    pass(4, [=, this] { handlers_->MovedRecord(path, text, fields); });
  }
  void AddedTag(const com::Variant &application, const com::Variant &tag) override {
    pass(5, [=, this] { handlers_->AddedTag(application, tag); });
  }
  void UpdatedTag(const com::Variant &application, const com::Variant &tag) override {
    pass(6, [=, this] { handlers_->UpdatedTag(application, tag); });
  }
  void DeletedTag(const com::Variant &application, const com::Variant &tag) override {
    pass(7, [=, this] { handlers_->DeletedTag(application, tag); });
  }
  void UpdatedFile(const com::Variant &path, const com::Variant &text, const com::Variant &file) override {
    pass(8, [=, this] { handlers_->UpdatedFile(path, text, file); });
  }
  void DeletedFile(const com::Variant &path, const com::Variant &text, const com::Variant &file) override {
    pass(9, [=, this] { handlers_->DeletedFile(path, text, file); });
  }
  void BlockEvent(const com::Variant &id, const com::Variant &count, const com::Variant &types,
                  const com::Variant &objects, const com::Variant &p1, const com::Variant &p2, const com::Variant &p3,
                  const com::Variant &p4, const com::Variant &p5) override {
    pass(10, [=, this] { handlers_->BlockEvent(id, count, types, objects, p1, p2, p3, p4, p5); });
  }

 private:
  // Attachment is tested twice: here, so that a detached sink queues nothing, and again in the
  // closure, because the grid may close between the queuing and the running of an event.
  void pass(int32_t dispid, std::function<void()> event) {
    if (!attached_) return;
    // The closure owns a reference to the sink, which may otherwise be released by close while the
    // event waits.
    com::Ptr<QueuedSink> self(this);
    queue_.deliver([self, dispid, event = std::move(event)] {
      if (!self->attached_) return;
      if (self->delivered_) self->delivered_(dispid);
      event();
    });
  }
  EventQueue &queue_;
  com::Ptr<qv::IQorvEventServerEvents> handlers_;
  const std::function<void(int32_t)> &delivered_;
  bool attached_ = true;
};

}  // namespace

com::Ptr<qv::IQorvEventServerEvents> make_queued_sink(EventQueue &queue, com::Ptr<qv::IQorvEventServerEvents> handlers,
                                                      const std::function<void(int32_t)> &delivered) {
  return com::make<QueuedSink>(queue, std::move(handlers), delivered);
}

void detach_sink(const com::Ptr<qv::IQorvEventServerEvents> &sink) {
  // The cast is unchecked: the sink passed in must come from make_queued_sink. A null sink, as
  // before any connection, is skipped.
  if (sink) static_cast<QueuedSink *>(sink.get())->detach();
}

ServerConnection::~ServerConnection() { close(); }

void ServerConnection::connect(const std::string &qorv) {
  if (server_.is_object()) return;
  server_ = make_server ? make_server() : com::CreateObject("QorvCDBServer.cQorv6");
  // Lives until connect returns or throws, so it covers the registration and the setting of the
  // directory, but not the making of the server.
  EventQueue::Busy waiting(queue_);
  cdb_data_ = com::query<qv::ICDBData>(server_.object());
  block_write_ = com::query<qv::ICdbBlockWrite>(server_.object());
  if (!cdb_data_ || !block_write_) com::raise(com::err::no_interface);
  int32_t category = record_change_events;
  events_ = cdb_data_->RegisterForEvents(category);
  if (!events_) com::raise(com::err::object_not_set);
  sink_ = make_queued_sink(queue_, handlers_, delivered);
  // The sink is attached before events are enabled below, so the first event already finds a
  // receiver.
  com::advise(com::Variant(events_), qv::IQorvEventServerEvents::iid, com::Variant(sink_));
  com::Ptr<qv::IQorvEventServer> switch_of = com::query<qv::IQorvEventServer>(events_);
  if (!switch_of) com::raise(com::err::no_interface);
  switch_of->put_EventsEnabled(true);
  cdb_data_->put_Qorv(qorv);
}

// May run more than once, as the destructor calls it even after an explicit close: by then the
// members are empty and each step does nothing.
void ServerConnection::close() {
  // Releasing sink_ alone would not stop waiting events, since their closures hold references of
  // their own.
  detach_sink(sink_);
  cdb_data_ = nullptr;
  block_write_ = nullptr;
  server_ = com::Variant();
  if (events_) {
    try {
      if (auto object = com::query<qv::IQorvEventServer>(events_)) object->Close();
    } catch (const com::Error &) {
      // The hub may be gone already: nothing is left to close.
    }
  }
  events_ = nullptr;
  sink_ = nullptr;
}

}  // namespace qorvgrid
