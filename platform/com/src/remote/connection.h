// One connection to a peer process: the calls that cross it, matched by call id, the objects
// each side exported (by id, counted per reference handed over) and the proxies of the peer's
// objects. A closed connection fails every call under way and every later one with 462, and
// releases everything the peer held.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include <string_view>

#include "com/variant.h"
#include "remote/apartment_state.h"
#include "remote/socket.h"
#include "remote/variant_codec.h"

namespace com::remote {

class RemoteObject;

class Connection : public std::enable_shared_from_this<Connection>, private ObjectCodec {
 public:
  // Which side started the connection: the creator closes it when neither side holds anything
  // of the other any more; a served connection stays until the peer closes it.
  enum class Side { creator, served };

  // Takes over fd in the calling thread's apartment and sends the first frame; null when the
  // peer runs as another user.
  static std::shared_ptr<Connection> open(Fd fd, Side side);
  ~Connection() override;

  int fd() const { return fd_.get(); }
  bool closed() const { return closed_.load(std::memory_order_acquire); }
  Apartment &apartment() const { return apartment_; }

  // Asks the peer's class factory for an object. Nothing when the peer is silent till the
  // deadline; 462 when it closed first; the factory's error unchanged.
  std::optional<Ptr<IDispatch>> create(const Guid &clsid, Clock::time_point deadline);
  // Late-bound calls on the peer's object id (through its interface iid when given, with that
  // interface's dispatch ids); by-reference arguments get their final values back with every
  // reply, an error reply too.
  Variant invoke(uint64_t id, DispId member, uint16_t kind, std::span<Variant> args, const Guid *iid = nullptr);
  DispId id_of_name(uint64_t id, std::string_view name);
  // Whether the peer's object carries interface iid.
  bool query(uint64_t id, const Guid &iid);
  // A proxy's last reference is gone: the references it stood for go back to the peer.
  void drop(RemoteObject *proxy);

  // The apartment loop's side.
  void on_readable();
  bool has_buffered() const { return !in_.empty(); }
  void serve_buffered();
  void start_reader();
  void close();

  // What a served connection's create calls make.
  using Factory = std::function<Ptr<IDispatch>(const Guid &clsid)>;
  static void set_factory(Factory factory);
  // Served connections still open and references exported on any connection: while either is
  // left, a server has a peer that relies on it. on_change runs after each change.
  static size_t served_open();
  static uint64_t exported();
  // Whether any reference was ever handed over: a server has made its object only once it went.
  static bool ever_exported();
  static void set_on_change(std::function<void()> on_change);

 private:
  struct Pending;

  Connection(Fd fd, Side side, pid_t peer);
  // Sends request (whose call id is id) and waits for its reply's payload; nothing at the
  // deadline, 462 when the connection closes first.
  std::optional<Frame> call(FrameWriter &request, uint32_t id, std::optional<Clock::time_point> deadline);
  FrameWriter request(uint8_t op, uint32_t &id);
  // The result of a reply; by-reference values go back into args; the peer's error is thrown.
  Variant read_reply(const Frame &payload, std::span<Variant> args);
  // A writer whose storage the connection kept from an earlier frame.
  FrameWriter writer();
  // Sends the frame and keeps its storage for a later one.
  bool send(FrameWriter &frame);
  void handle(const Frame &payload);
  void serve_call(FrameReader &in, uint32_t id);
  void reply_to(FrameReader &in, uint32_t id, FrameWriter &out);
  void take_release(FrameReader &in);
  // Drops references the peer gave back; a WireError when it was not given them.
  void release_export(uint64_t id, uint32_t count);
  // A reply was read: the releases that came while it waited take effect.
  void reply_read();
  Ptr<IDispatch> exported_object(uint64_t id);
  void close_if_idle();
  void read_loop();

  void write_object(FrameWriter &out, const Ptr<IDispatch> &object) override;
  Ptr<IDispatch> read_object(FrameReader &in) override;

  Fd fd_;
  Side side_;
  pid_t peer_;
  Apartment &apartment_;
  std::atomic<bool> closed_{false};
  bool greeted_ = false;
  FrameBuffer in_;
  std::mutex write_mutex_;
  // Storage of frames sent, for the next ones: a call and the calls nested in its wait each
  // take one.
  std::mutex spare_mutex_;
  std::vector<std::vector<uint8_t>> spare_;

  std::mutex calls_mutex_;
  uint32_t next_call_ = 1;
  std::map<uint32_t, Pending *> pending_;

  struct Export {
    Ptr<IDispatch> object;
    uint64_t count = 0;
  };
  std::mutex objects_mutex_;
  uint64_t next_export_ = 1;
  std::map<uint64_t, Export> exports_;
  std::map<IUnknown *, uint64_t> export_ids_;
  std::map<uint64_t, RemoteObject *> imports_;
  // A reply can name objects of ours that the peer releases right after it: the releases that
  // arrive while a reply waits to be read are held until it has been read.
  size_t unread_replies_ = 0;
  std::vector<std::pair<uint64_t, uint32_t>> held_releases_;
};

}  // namespace com::remote
