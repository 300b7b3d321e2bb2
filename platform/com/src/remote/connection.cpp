// Calls between processes. Messages: hello (protocol version, process id) first from each side;
// call (call id, operation, its fields); reply (call id, failed flag, error, result, by-reference
// values); release (object id, references).
#include "remote/connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <new>
#include <thread>
#include <vector>

#include "com/basic.h"
#include "com/by_value.h"
#include "com/create.h"
#include "com/error.h"
#include "in_process_factory.h"
#include "remote/remote_object.h"
#include "remote/typed_proxies.h"

namespace com::remote {
namespace {

// The first byte of each payload. These numbers and those of the operations and modes below travel
// between processes, so both sides must agree on them.
enum Message : uint8_t { msg_hello = 1, msg_call = 2, msg_reply = 3, msg_release = 4 };
enum Operation : uint8_t { op_create = 1, op_invoke = 2, op_id_of_name = 3, op_query = 4, op_invoke_typed = 5 };
// How an argument was passed: by value, as a reference to a Variant variable, or as a reference
// to a variable of its type.
enum RefMode : uint8_t { by_value = 0, ref_variant = 1, ref_typed = 2 };

// Shared by the connections of the whole process. The mutex guards the factory and on_change; the
// counters are atomic and are read without it.
struct Lifetime {
  std::atomic<size_t> served_open{0};
  std::atomic<uint64_t> exported{0};
  std::atomic<bool> ever_exported{false};
  std::mutex mutex;
  Connection::Factory factory;
  std::function<void()> on_change;
};

Lifetime &lifetime() {
  static Lifetime *instance = new Lifetime;  // outlives the connections of every thread
  return *instance;
}

void changed() {
  std::function<void()> on_change;
  {
    std::lock_guard lock(lifetime().mutex);
    // Copied under the lock and called outside it, so that the callback may itself use functions
    // that take this mutex.
    on_change = lifetime().on_change;
  }
  if (on_change) on_change();
}

// The storage of a by-reference argument that the callee writes through.
struct RefCell {
  Variant any;
  int16_t integer = 0;
  int32_t whole = 0;
  uint8_t byte = 0;
  float single = 0;
  double dbl = 0;
  std::string text;
  Ptr<IDispatch> object;

  // The returned Variant refers into this cell, so the cell must neither move nor go away until
  // the call is over and its values are written back.
  Variant refer(RefMode mode, Variant &&value) {
    if (mode == ref_variant) {
      any = std::move(value);
      return Variant::ref(any);
    }
    switch (value.type()) {
      case VarType::Integer: integer = static_cast<int16_t>(value.number()); return Variant::ref(integer);
      // A Boolean shares the 16-bit storage of Integer, but is taken raw and referred to as a
      // Boolean, so its type is kept.
      case VarType::Boolean: integer = value.raw_boolean(); return Variant::ref_boolean(integer);
      case VarType::Long: whole = static_cast<int32_t>(value.number()); return Variant::ref(whole);
      case VarType::Byte: byte = static_cast<uint8_t>(value.number()); return Variant::ref(byte);
      case VarType::Single: single = static_cast<float>(value.number()); return Variant::ref(single);
      case VarType::Double: dbl = value.number(); return Variant::ref(dbl);
      case VarType::String: text = value.str(); return Variant::ref(text);
      case VarType::Object: object = value.object(); return Variant::ref(object);
      default: any = std::move(value); return Variant::ref(any);
    }
  }
};

RefMode mode_of(const Variant &arg) {
  if (!arg.is_ref()) return by_value;
  return arg.ref_variable() != nullptr ? ref_variant : ref_typed;
}

// A call through a typed proxy: the member of the interface's own table, on the object's
// pointer for that interface; late-bound when this process has no table for it.
Variant invoke_typed(const Ptr<IDispatch> &object, const Guid &iid, DispId member, uint16_t kind,
                     std::span<Variant> args) {
  const TypedInterface *typed = typed_interface(iid);
  if (typed == nullptr) return object->Invoke(member, kind, args);
  // QueryInterface hands back a reference already counted, so it is adopted rather than counted
  // again.
  Ptr<IUnknown> carried = Ptr<IUnknown>::adopt(object->QueryInterface(iid));
  if (!carried) raise(err::no_interface);
  // Discards a success code left over from earlier work on this thread, so that the one taken
  // after the call belongs to this call.
  detail::take_success_code();
  Variant result = typed->table->invoke(carried.get(), member, kind, args, default_source());
  // A success code other than S_OK reaches the typed caller as the result it has none of.
  HResult code = detail::take_success_code();
  // Replaces an empty result only; a member that returned something keeps its value, and the code
  // is dropped.
  if (code != S_OK && result.is_empty()) result = Variant(static_cast<int32_t>(code));
  return result;
}

// A local object that travels by value, or null.
Ptr<IMarshalByValue> travelling_by_value(const Ptr<IDispatch> &object) {
  // A proxy is excluded because its object lives in another process; it travels as a reference.
  if (!object || remote_of(object.get()) != nullptr) return nullptr;
  return com::query<IMarshalByValue>(object);
}

// The in-process factories of the by-value classes met while one frame is read, so that a reply
// of many records finds each class in the settings once instead of once per object. They are
// kept for that frame only: a class registered or removed meanwhile is seen by the next one.
class FrameClasses {
 public:
  // Frames can be read while another is being read on the same thread, so each instance remembers
  // the one before it and the destructor puts that back.
  FrameClasses() : outer_(current_) { current_ = this; }
  ~FrameClasses() { current_ = outer_; }
  FrameClasses(const FrameClasses &) = delete;
  FrameClasses &operator=(const FrameClasses &) = delete;

  // A new object of the class, as CreateObject makes it.
  static Ptr<IDispatch> create(const Guid &clsid) {
    if (current_ == nullptr) return CreateObject(clsid.text()).object();
    return current_->create_here(clsid);
  }

 private:
  Ptr<IDispatch> create_here(const Guid &clsid) {
    auto found = std::find_if(factories_.begin(), factories_.end(), [&](const auto &entry) { return entry.first == clsid; });
    if (found == factories_.end()) {
      const std::string name = clsid.text();
      Ptr<IClassFactory> factory = InProcessFactory(name);
      // Without an in-process factory the object comes from CreateObject, and nothing is
      // remembered for the class.
      if (!factory) return CreateObject(name).object();
      found = factories_.emplace(factories_.end(), clsid, std::move(factory));
    }
    Ptr<IDispatch> object = found->second->CreateInstance();
    if (!object) throw Error(err::cannot_create, clsid.text());
    return object;
  }

  static thread_local FrameClasses *current_;
  FrameClasses *outer_;
  std::vector<std::pair<Guid, Ptr<IClassFactory>>> factories_;
};

thread_local FrameClasses *FrameClasses::current_ = nullptr;

// The receiver's own copy, made through the class's in-process server.
Ptr<IDispatch> copy_by_value(const Guid &clsid, const Variant &state) {
  // Failures to make or load the copy become a WireError, which the readers of frames answer by
  // closing the connection.
  try {
    Ptr<IDispatch> copy = FrameClasses::create(clsid);
    Ptr<IMarshalByValue> value = com::query<IMarshalByValue>(copy);
    if (!value) throw WireError("a by-value object of a class that does not travel by value");
    value->load_state(state);
    return copy;
  } catch (const Error &) {
    throw WireError("a by-value object of a class this process cannot make");
  }
}

// A frame's storage kept for the next frames is at most this large, so that one large call does
// not hold its memory for the life of the connection.
constexpr size_t max_spare_bytes = size_t{4} << 20;
// Together with the size limit of 4 MiB this bounds the spare storage of one connection to 16 MiB.
constexpr size_t max_spares = 4;

}  // namespace

// Lives on the stack of call(), while pending_ holds a plain pointer to it. handle() and close()
// touch it only under calls_mutex_, the same lock under which call() takes the pointer out again.
struct Connection::Pending {
  Completion done;
  Frame payload;
  bool replied = false;
  bool dead = false;
};

Connection::Connection(Fd fd, Side side, pid_t peer)
    : fd_(std::move(fd)), side_(side), peer_(peer), apartment_(Apartment::current()) {}

Connection::~Connection() = default;

// Null when same_user_peer() yields no process id. When the greeting cannot be sent, the caller
// gets a connection that is already closed instead.
std::shared_ptr<Connection> Connection::open(Fd fd, Side side) {
  std::optional<pid_t> peer = same_user_peer(fd.get());
  if (!peer) return nullptr;
  std::shared_ptr<Connection> connection(new Connection(std::move(fd), side, *peer));
  if (side == Side::served) {
    // Balanced by close(), which runs its body once per connection.
    lifetime().served_open.fetch_add(1);
  }
  FrameWriter hello;
  hello.u8(msg_hello);
  hello.u16(protocol_version);
  hello.u32(static_cast<uint32_t>(::getpid()));
  // The greeting goes before anything is read: in a multithreaded apartment the reader may
  // otherwise serve the peer's first call and answer it ahead of the greeting.
  if (!connection->send(hello)) {
    connection->close();
    return connection;
  }
  connection->apartment_.add(connection);
  return connection;
}

void Connection::set_factory(Factory factory) {
  std::lock_guard lock(lifetime().mutex);
  lifetime().factory = std::move(factory);
}

size_t Connection::served_open() { return lifetime().served_open.load(); }
uint64_t Connection::exported() { return lifetime().exported.load(); }
bool Connection::ever_exported() { return lifetime().ever_exported.load(); }

void Connection::set_on_change(std::function<void()> on_change) {
  std::lock_guard lock(lifetime().mutex);
  lifetime().on_change = std::move(on_change);
}

FrameWriter Connection::writer() {
  // Reuses the storage of an earlier frame where one is left, to save allocating for each message.
  std::lock_guard lock(spare_mutex_);
  if (spare_.empty()) return FrameWriter();
  FrameWriter out(std::move(spare_.back()));
  spare_.pop_back();
  return out;
}

bool Connection::send(FrameWriter &frame) {
  const std::vector<uint8_t> &bytes = frame.finish();
  bool sent = false;
  if (!closed()) {
    std::lock_guard lock(write_mutex_);
    // Only the home thread of a single-threaded apartment fills in_, so no other thread may hand
    // it to write_all().
    bool reads_here = apartment_.single() && apartment_.is_home();
    sent = write_all(fd_.get(), bytes, reads_here ? &in_ : nullptr);
  }
  std::vector<uint8_t> storage = frame.release();
  // The storage is kept even after a failed send; large buffers and those beyond the limit are
  // simply freed.
  if (storage.capacity() <= max_spare_bytes) {
    std::lock_guard lock(spare_mutex_);
    if (spare_.size() < max_spares) spare_.push_back(std::move(storage));
  }
  return sent;
}

// Starts a call frame with kind, id and operation, the order in which handle() and serve_call()
// read them. The id is taken under the lock, so concurrent callers get different ones.
FrameWriter Connection::request(uint8_t op, uint32_t &id) {
  {
    std::lock_guard lock(calls_mutex_);
    id = next_call_++;
  }
  FrameWriter out = writer();
  out.u8(msg_call);
  out.u32(id);
  out.u8(op);
  return out;
}

std::optional<Frame> Connection::call(FrameWriter &request, uint32_t id, std::optional<Clock::time_point> deadline) {
  Pending pending;
  {
    std::lock_guard lock(calls_mutex_);
    // Tested under the lock because close() sets closed_ before it takes this lock: either the
    // flag is seen here, or close() finds the entry and completes it. Otherwise a call could wait
    // for good.
    if (closed()) raise(err::server_unavailable);
    pending_[id] = &pending;
  }
  // close() marks the pending call dead and completes it, so the wait below also returns after a
  // failed send.
  if (!send(request)) close();
  bool answered = pending.done.wait(true, deadline);
  {
    std::lock_guard lock(calls_mutex_);
    pending_.erase(id);
  }
  if (!answered || pending.dead) {
    if (pending.replied) reply_read();  // answered just as the wait gave up: no one reads it
    if (!answered) return std::nullopt;
    raise(err::server_unavailable);
  }
  return std::move(pending.payload);
}

Variant Connection::read_reply(const Frame &payload, std::span<Variant> args) {
  // Runs on each way out, also when an error is thrown, and balances the ++unread_replies_ of
  // handle(). Without it, releases held back for this reply would stay held.
  struct ReadAtExit {
    Connection &connection;
    ~ReadAtExit() { connection.reply_read(); }
  } read_at_exit{*this};
  std::optional<Error> failure;
  Variant result;
  try {
    const FrameClasses classes;
    FrameReader in(payload.bytes());
    if (in.u8() != 0) {
      int32_t number = in.i32();
      std::string source = in.text();
      std::string description = in.text();
      failure.emplace(number, std::move(source), std::move(description));
    }
    // Read for a failed call too, since serve_call() writes an empty result and the by-reference
    // values after an error as well.
    result = read_variant(in, *this);
    uint32_t count = in.u32();
    in.expect(count, 6);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t index = in.u32();
      Variant value = read_variant(in, *this);
      // The index comes from the peer: with two arguments, 2 is refused, and so is one that was
      // not passed by reference.
      if (index >= args.size() || !args[index].is_ref()) throw WireError("a by-reference value for no such argument");
      // Into the caller's Variant variable the value goes as it is, without a copy.
      if (Variant *variable = args[index].ref_variable()) {
        *variable = std::move(value);
      } else {
        args[index].assign(value);
      }
    }
    count = in.u32();
    in.expect(count, 6);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t index = in.u32();
      Variant state = read_variant(in, *this);
      Ptr<IMarshalByValue> original =
          index < args.size() && args[index].is_object() ? travelling_by_value(args[index].object()) : nullptr;
      if (!original) throw WireError("a by-value state for no such argument");
      // The callee worked on a copy; loading the copy's final state makes its changes visible in
      // the caller's own object.
      original->load_state(state);
    }
    in.end();
  } catch (const WireError &) {
    // A malformed reply leaves no known position in the exchange, so the connection ends and the
    // caller sees the server as unavailable.
    close();
    raise(err::server_unavailable);
  }
  // Thrown only after the whole reply was read, so by-reference values written before the error
  // still reach the caller.
  if (failure) throw *failure;
  return result;
}

// An empty optional means that the deadline passed; a refusal by the server is thrown as an error.
std::optional<Ptr<IDispatch>> Connection::create(const Guid &clsid, Clock::time_point deadline) {
  uint32_t id;
  FrameWriter out = request(op_create, id);
  out.guid(clsid);
  std::optional<Frame> payload = call(out, id, deadline);
  if (!payload) return std::nullopt;
  Variant result;
  try {
    result = read_reply(*payload, {});
  } catch (...) {
    // A creator's connection that got no object and has no other use is closed here, as no proxy
    // will ever close it.
    close_if_idle();
    throw;
  }
  if (!result.is_object() || !result.object()) raise(err::cannot_create);
  return result.object();
}

Variant Connection::invoke(uint64_t object, DispId member, uint16_t kind, std::span<Variant> args, const Guid *iid) {
  // Calls from other threads are moved to the home thread, whose loop reads the replies of a
  // single-threaded apartment.
  if (!apartment_.is_home()) return call_at_home(apartment_, [&] { return invoke(object, member, kind, args, iid); });
  uint32_t id;
  FrameWriter out = request(iid != nullptr ? op_invoke_typed : op_invoke, id);
  out.u64(object);
  if (iid != nullptr) out.guid(*iid);
  out.i32(member);
  out.u16(kind);
  out.u32(static_cast<uint32_t>(args.size()));
  for (const Variant &arg : args) {
    // The mode goes ahead of the value, so that serve_call() can set up a variable of the right
    // kind.
    out.u8(mode_of(arg));
    write_variant(out, arg, *this);
  }
  // Without a deadline call() either returns a frame or throws, so the optional can be
  // dereferenced unchecked.
  return read_reply(*call(out, id, std::nullopt), args);
}

DispId Connection::id_of_name(uint64_t object, std::string_view name) {
  if (!apartment_.is_home()) return call_at_home(apartment_, [&] { return id_of_name(object, name); });
  uint32_t id;
  FrameWriter out = request(op_id_of_name, id);
  out.u64(object);
  out.text(name);
  return CLng(read_reply(*call(out, id, std::nullopt), {}));
}

bool Connection::query(uint64_t object, const Guid &iid) {
  if (!apartment_.is_home()) return call_at_home(apartment_, [&] { return query(object, iid); });
  uint32_t id;
  FrameWriter out = request(op_query, id);
  out.u64(object);
  out.guid(iid);
  return CBool(read_reply(*call(out, id, std::nullopt), {}));
}

void Connection::drop(RemoteObject *proxy) {
  uint64_t object = proxy->id();
  uint32_t refs;
  {
    std::lock_guard lock(objects_mutex_);
    auto found = imports_.find(object);
    // read_object() may already have put a new proxy under this id while the old one was going;
    // the new one must stay.
    if (found != imports_.end() && found->second == proxy) imports_.erase(found);
    // The peer counts each time it sends the object, and so does the proxy. Giving back exactly
    // this number leaves references sent later to the newer proxy.
    refs = proxy->remote_refs;
  }
  if (closed()) return;
  // Captures the connection, the id and the count but not the proxy, as this may run later on the
  // home thread.
  auto give_back = [self = shared_from_this(), object, refs] {
    FrameWriter out = self->writer();
    out.u8(msg_release);
    out.u64(object);
    out.u32(refs);
    if (!self->send(out)) self->close();
    self->close_if_idle();
  };
  if (apartment_.is_home()) {
    give_back();
  } else {
    apartment_.deliver(std::move(give_back));
  }
}

void Connection::close_if_idle() {
  if (side_ != Side::creator) return;
  {
    // Takes calls_mutex_ before objects_mutex_, the order handle() uses for a reply; the reverse
    // could deadlock. The scope ends before close(), which takes both again.
    std::lock_guard calls(calls_mutex_);
    std::lock_guard objects(objects_mutex_);
    if (!pending_.empty() || !imports_.empty() || !exports_.empty()) return;
  }
  close();
}

void Connection::close() {
  // The exchange lets exactly one caller go on, so the counters are lowered once and the pending
  // calls are completed once.
  if (closed_.exchange(true, std::memory_order_acq_rel)) return;
  // Leaving the apartment's map may drop the last other reference while this function still runs.
  std::shared_ptr<Connection> keep = shared_from_this();
  {
    std::lock_guard lock(calls_mutex_);
    for (auto &[id, pending] : pending_) {
      pending->dead = true;
      pending->done.complete();
    }
  }
  std::map<uint64_t, Export> released;
  {
    std::lock_guard lock(objects_mutex_);
    // Swapped out under the lock and released further down without it, since an object's
    // destructor may call back into this connection.
    released.swap(exports_);
    export_ids_.clear();
  }
  uint64_t count = 0;
  // Counts references, not objects: two objects sent three times and once take 4 off the total.
  for (auto &[id, entry] : released) count += entry.count;
  lifetime().exported.fetch_sub(count);
  ::shutdown(fd_.get(), SHUT_RDWR);
  // shutdown() ends the traffic but leaves the descriptor number in place, so remove() can still
  // find the entry by it.
  if (apartment_.single()) apartment_.remove(this);
  if (side_ == Side::served) lifetime().served_open.fetch_sub(1);
  released.clear();
  changed();
}

void Connection::on_readable() {
  bool open = in_.fill(fd_.get());
  // What arrived before the end of the stream is served first, and only then is the connection
  // closed.
  serve_buffered();
  if (!open) close();
}

void Connection::serve_buffered() {
  // A handler may close the connection and drop the apartment's reference to it. It may also wait
  // and come back here, so closed() is tested again before each frame.
  std::shared_ptr<Connection> keep = shared_from_this();
  try {
    while (!closed()) {
      std::optional<Frame> payload = in_.next();
      if (!payload) return;
      handle(*payload);
    }
  } catch (const WireError &) {
    close();
  } catch (const std::exception &) {
    close();
  }
}

void Connection::start_reader() {
  // The thread's own reference keeps the connection alive until read_loop() ends.
  std::thread([self = shared_from_this()] { self->read_loop(); }).detach();
}

void Connection::read_loop() {
  while (!closed()) {
    pollfd wait{fd_.get(), POLLIN, 0};
    // Sleeps without a limit; the shutdown() in close() makes the descriptor ready and so ends the
    // loop. An interrupted poll goes on to read.
    if (::poll(&wait, 1, -1) < 0 && errno != EINTR) break;
    bool open = in_.fill(fd_.get());
    serve_buffered();
    if (!open) break;
  }
  close();
}

void Connection::handle(const Frame &payload) {
  FrameReader in(payload.bytes());
  uint8_t kind = in.u8();
  if (!greeted_) {
    // Until the greeting has come no other message is accepted, and a different protocol version
    // is refused. The process id is read past, unused.
    if (kind != msg_hello || in.u16() != protocol_version) throw WireError("no greeting first");
    in.u32();
    in.end();
    greeted_ = true;
    return;
  }
  switch (kind) {
    case msg_call: {
      uint32_t id = in.u32();
      if (apartment_.single()) {
        serve_call(in, id);
      } else {
        // The reader thread must go on reading: a served call may call back to the peer and wait
        // for a reply that this thread alone takes in. The task copies the payload and reads past
        // kind and id again.
        apartment_.run_on_pool([self = shared_from_this(), payload, id] {
          FrameReader again(payload.bytes());
          again.u8();
          again.u32();
          try {
            self->serve_call(again, id);
          } catch (const WireError &) {
            self->close();
          }
        });
      }
      return;
    }
    case msg_reply: {
      uint32_t id = in.u32();
      std::lock_guard lock(calls_mutex_);
      auto found = pending_.find(id);
      if (found == pending_.end()) throw WireError("a reply to no call");
      Pending *pending = found->second;
      // Taken out at once, so a second reply with the same id counts as a reply to no call.
      pending_.erase(found);
      // Skips one byte of kind and four of call id: 1 + 4 = 5.
      pending->payload = payload.after(5);
      pending->replied = true;
      {
        std::lock_guard objects(objects_mutex_);
        // Counted before the waiter is woken, so that a release arriving right behind the reply
        // already finds it unread.
        ++unread_replies_;
      }
      pending->done.complete();
      return;
    }
    case msg_release: take_release(in); return;
    default: throw WireError("no such message");
  }
}

// Returns a counted reference, so the object outlives a release that comes in while it is being
// called.
Ptr<IDispatch> Connection::exported_object(uint64_t id) {
  std::lock_guard lock(objects_mutex_);
  auto found = exports_.find(id);
  if (found == exports_.end()) throw WireError("an object the peer was not given");
  return found->second.object;
}

void Connection::take_release(FrameReader &in) {
  uint64_t id = in.u64();
  uint32_t count = in.u32();
  in.end();
  {
    std::lock_guard lock(objects_mutex_);
    // A reply not yet read may name an object of this side that the release would drop, and
    // reading it would then fail. Such releases wait for reply_read().
    if (unread_replies_ > 0) {
      held_releases_.emplace_back(id, count);
      return;
    }
  }
  release_export(id, count);
}

void Connection::reply_read() {
  std::vector<std::pair<uint64_t, uint32_t>> held;
  {
    std::lock_guard lock(objects_mutex_);
    if (unread_replies_ > 0) --unread_replies_;
    // With two replies unread, the first one read lowers the count from 2 to 1 and keeps the
    // releases held; the second reaches 0 and lets them go.
    if (unread_replies_ == 0) held.swap(held_releases_);
  }
  try {
    for (auto [id, count] : held) release_export(id, count);
  } catch (const WireError &) {
    close();
  }
}

void Connection::release_export(uint64_t id, uint32_t count) {
  Ptr<IDispatch> last;
  {
    std::lock_guard lock(objects_mutex_);
    auto found = exports_.find(id);
    // A count of zero, or one above what was sent, is a protocol error; subtracting it would wrap
    // the unsigned count.
    if (found == exports_.end() || count == 0 || count > found->second.count) {
      throw WireError("a release of references the peer was not given");
    }
    found->second.count -= count;
    if (found->second.count == 0) {
      // Moved out so that the object is let go after the lock, as its destructor may use this
      // connection. Its identity is looked up while it is still alive.
      last = std::move(found->second.object);
      export_ids_.erase(com::query<IUnknown>(last).get());
      exports_.erase(found);
    }
  }
  lifetime().exported.fetch_sub(count);
  last.reset();
  changed();
  close_if_idle();
}

// Reads the whole request first: a malformed one throws WireError, which closes the connection.
// After that, errors of the object itself are caught and travel back in the reply.
void Connection::serve_call(FrameReader &in, uint32_t id) {
  std::optional<Apartment::Busy> busy;
  if (apartment_.single()) busy.emplace(apartment_);
  uint8_t op = in.u8();
  std::vector<RefCell> cells;
  std::vector<Variant> args;
  std::vector<uint32_t> by_ref;
  std::vector<uint32_t> copied;  // arguments that came by value: their final state goes back
  Ptr<IDispatch> object;
  Guid guid;
  std::string name;
  DispId member = 0;
  uint16_t kind = 0;
  switch (op) {
    case op_create: guid = in.guid(); break;
    case op_invoke:
    case op_invoke_typed: {
      object = exported_object(in.u64());
      if (op == op_invoke_typed) guid = in.guid();
      member = in.i32();
      kind = in.u16();
      uint32_t count = in.u32();
      in.expect(count, 3);
      // Sized once, before the first reference is taken, because growing the vector would move
      // cells that arguments already refer to.
      cells.resize(count);
      args.reserve(count);
      const FrameClasses classes;
      for (uint32_t i = 0; i < count; ++i) {
        auto mode = static_cast<RefMode>(in.u8());
        if (mode > ref_typed) throw WireError("no such argument mode");
        Variant value = read_variant(in, *this);
        if (mode == by_value) {
          // Remembers the arguments that arrived as copies, whose state is sent back after the
          // call.
          if (value.is_object() && travelling_by_value(value.object())) copied.push_back(i);
          args.push_back(std::move(value));
        } else {
          args.push_back(cells[i].refer(mode, std::move(value)));
          by_ref.push_back(i);
        }
      }
      break;
    }
    case op_id_of_name:
      object = exported_object(in.u64());
      name = in.text();
      break;
    case op_query:
      object = exported_object(in.u64());
      guid = in.guid();
      break;
    default: throw WireError("no such operation");
  }
  // Trailing bytes are refused before anything is run, so a malformed request has no effect on the
  // object.
  in.end();

  Variant result;
  std::optional<Error> failure;
  try {
    switch (op) {
      case op_create: {
        Factory factory;
        {
          std::lock_guard lock(lifetime().mutex);
          // Copied so that the factory runs without the lock; it may take long or call back into
          // this code.
          factory = lifetime().factory;
        }
        if (!factory) raise(err::cannot_create);
        result = Variant(factory(guid));
        break;
      }
      case op_invoke: result = object->Invoke(member, kind, args); break;
      case op_invoke_typed: result = invoke_typed(object, guid, member, kind, args); break;
      case op_id_of_name: result = Variant(object->GetIDOfName(name)); break;
      case op_query: {
        Ptr<IUnknown> carried = Ptr<IUnknown>::adopt(object->QueryInterface(guid));
        // Only whether the interface exists is answered; the reference gained by asking is dropped
        // with carried.
        result = Variant(static_cast<bool>(carried));
        break;
      }
    }
  } catch (const Error &error) {
    // An Error keeps its number, source and description. Exhausted memory gets its own number, and
    // other standard exceptions become E_FAIL with their text.
    failure = error;
  } catch (const std::bad_alloc &) {
    failure.emplace(err::out_of_memory);
  } catch (const std::exception &error) {
    failure.emplace(E_FAIL, default_source(), error.what());
  }

  FrameWriter out = writer();
  out.u8(msg_reply);
  out.u32(id);
  out.u8(failure ? 1 : 0);
  if (failure) {
    out.i32(failure->number());
    out.text(failure->source());
    out.text(failure->description());
    result = Variant();
  }
  write_variant(out, result, *this);
  // Written after a failure too, since the callee may have changed variables before it failed.
  out.u32(static_cast<uint32_t>(by_ref.size()));
  for (uint32_t index : by_ref) {
    out.u32(index);
    write_variant(out, args[index], *this);
  }
  out.u32(static_cast<uint32_t>(copied.size()));
  for (uint32_t index : copied) {
    out.u32(index);
    write_variant(out, travelling_by_value(args[index].object())->save_state(), *this);
  }
  if (!send(out)) close();
}

// The leading byte tells read_object() the form: 0 for null, 1 for an object of this side, 2 for
// one of the peer's own, 3 for a copy by value.
void Connection::write_object(FrameWriter &out, const Ptr<IDispatch> &object) {
  if (!object) {
    out.u8(0);
    return;
  }
  RemoteObject *proxy = remote_of(object.get());
  // The peer's own object goes back as its id, so the peer gets the original rather than a proxy
  // to a proxy. A proxy of another connection is exported like a local object.
  if (proxy != nullptr && proxy->connection().get() == this) {
    out.u8(2);
    out.u64(proxy->id());
    return;
  }
  if (Ptr<IMarshalByValue> value = travelling_by_value(object)) {
    out.u8(3);
    out.guid(value->class_id());
    write_variant(out, value->save_state(), *this);
    return;
  }
  // Two pointers to one object can differ, but its IUnknown is the same, so it serves as the key.
  // The plain pointer stays valid because exports_ holds the object.
  IUnknown *identity = com::query<IUnknown>(object).get();
  uint64_t id;
  {
    std::lock_guard lock(objects_mutex_);
    auto known = export_ids_.find(identity);
    if (known != export_ids_.end()) {
      id = known->second;
    } else {
      id = next_export_++;
      export_ids_[identity] = id;
      exports_[id].object = object;
    }
    // Raised on each sending: an object sent twice keeps its entry until the peer has given back 2
    // references.
    ++exports_[id].count;
  }
  lifetime().exported.fetch_add(1);
  lifetime().ever_exported = true;
  out.u8(1);
  out.u64(id);
}

Ptr<IDispatch> Connection::read_object(FrameReader &in) {
  switch (in.u8()) {
    case 0: return nullptr;
    case 1: {
      uint64_t id = in.u64();
      std::lock_guard lock(objects_mutex_);
      auto found = imports_.find(id);
      // The proxy found may be losing its last reference on another thread. It is then not
      // revived; a new proxy takes its place in the map, and drop() leaves that one alone.
      if (found != imports_.end() && found->second->add_ref_if_alive()) {
        ++found->second->remote_refs;
        return Ptr<IDispatch>::adopt(found->second);
      }
      auto *proxy = new RemoteObject(shared_from_this(), id);
      imports_[id] = proxy;
      return Ptr<IDispatch>(proxy);
    }
    case 2: return exported_object(in.u64());
    case 3: {
      Guid clsid = in.guid();
      // The state may itself contain objects, so this can lead back into read_object().
      Variant state = read_variant(in, *this);
      return copy_by_value(clsid, state);
    }
    default: throw WireError("no such object reference");
  }
}

}  // namespace com::remote
