// The grid's own server object and its registration with the table-change hub: made once, at
// the grid's first load or show, kept until the grid ends. The hub's events reach the grid's
// handlers through the event queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "com/object.h"
#include "com/variant.h"
#include "event_queue.h"
#include "interfaces/block_write.h"
#include "interfaces/cdb_data.h"
#include "interfaces/event_hub.h"

namespace qorvgrid {

// The sink the grid connects to its event object: each event goes through the queue to the
// handlers, delivered told its dispatch id first, until detach_sink.
com::Ptr<qv::IQorvEventServerEvents> make_queued_sink(EventQueue &queue, com::Ptr<qv::IQorvEventServerEvents> handlers,
                                                      const std::function<void(int32_t)> &delivered);
void detach_sink(const com::Ptr<qv::IQorvEventServerEvents> &sink);

class ServerConnection {
 public:
  // handlers: what handles the hub's events, once the queue lets them through.
  ServerConnection(EventQueue &queue, com::Ptr<qv::IQorvEventServerEvents> handlers)
      : queue_(queue), handlers_(std::move(handlers)) {}
  ~ServerConnection();
  ServerConnection(const ServerConnection &) = delete;
  ServerConnection &operator=(const ServerConnection &) = delete;

  bool connected() const { return server_.is_object(); }
  // Makes the server object, registers for the hub's events (category 1) and gives the server
  // the installation directory. Errors reach the caller; once the server object is stored a
  // later call does nothing, whatever failed after it.
  void connect(const std::string &qorv);
  // Releases the server and tells the event object to close; errors are ignored.
  void close();

  // The server object itself, Nothing before the connection.
  const com::Variant &server() const { return server_; }
  const com::Ptr<qv::ICDBData> &cdb_data() const { return cdb_data_; }
  const com::Ptr<qv::ICdbBlockWrite> &block_write() const { return block_write_; }
  const com::Ptr<com::IDispatch> &events() const { return events_; }
  // Told the dispatch id of each event as it reaches the handlers (for tests that follow them).
  std::function<void(int32_t dispid)> delivered;
  // Makes the server object in place of its class (for tests that serve the grid themselves).
  std::function<com::Variant()> make_server;

 private:
  EventQueue &queue_;
  com::Ptr<qv::IQorvEventServerEvents> handlers_;
  com::Variant server_;
  com::Ptr<qv::ICDBData> cdb_data_;
  com::Ptr<qv::ICdbBlockWrite> block_write_;
  com::Ptr<com::IDispatch> events_;
  com::Ptr<qv::IQorvEventServerEvents> sink_;
};

}  // namespace qorvgrid
