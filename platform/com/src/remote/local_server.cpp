// Activation of local servers, and the loop of a server program.
#include "com/local_server.h"
#include "com/server_hold.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <thread>

#include "com/create.h"
#include "com/error.h"
#include "com/library.h"
#include "com/server_command.h"
#include "remote/child.h"
#include "remote/connection.h"
#include "remote/rendezvous.h"

namespace com {
namespace {

using remote::Apartment;
using remote::Child;
using remote::Clock;
using remote::Connection;
using remote::Fd;

// How long a starting program may stay silent before it is killed, and a started server waits
// for its creator: QV_COM_SILENCE_LIMIT seconds when that holds a number from a millisecond to a
// day, else a minute.
Clock::duration silence_limit() {
  constexpr double default_seconds = 60, longest = 24 * 60 * 60;
  double seconds = default_seconds;
  if (const char *text = std::getenv("QV_COM_SILENCE_LIMIT")) {
    char *end = nullptr;
    double value = std::strtod(text, &end);
    if (end != text && *end == '\0' && std::isfinite(value) && value >= 0.001 && value <= longest) seconds = value;
  }
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

Ptr<IDispatch> ask_factory(const std::shared_ptr<Connection> &connection, const std::shared_ptr<Child> &child,
                           const Guid &clsid, const std::string &source) {
  if (!connection) {
    if (child) child->kill();
    raise(err::cannot_create, source);
  }
  try {
    std::optional<Ptr<IDispatch>> object = connection->create(clsid, Clock::now() + silence_limit());
    if (object) return *object;
  } catch (const Error &error) {
    if (error.number() != err::server_unavailable) throw;
  }
  if (child) child->kill();
  connection->close();
  raise(err::cannot_create, source);
}

Ptr<IDispatch> create_single_use(const std::string &program, const Guid &clsid, const std::string &source) {
  auto [mine, theirs] = remote::socket_pair();
  if (!mine) raise(err::cannot_create, source);
  std::shared_ptr<Child> child = Child::start(program, clsid, "fd:3", theirs.get());
  theirs.reset();
  return ask_factory(Connection::open(std::move(mine), Connection::Side::creator), child, clsid, source);
}

Ptr<IDispatch> create_multi_use(const std::string &program, const Guid &clsid, const std::string &source) {
  std::string path = remote::socket_path(remote::rendezvous_dir(), clsid);
  remote::ClassLock lock(path, true);
  Fd fd = remote::connect_to(path);
  std::shared_ptr<Child> child;
  if (!fd) {
    // Nothing listens: what is left at the path belongs to a server that died.
    ::unlink(path.c_str());
    child = Child::start(program, clsid, "listen:" + path, -1);
    auto deadline = Clock::now() + silence_limit();
    while (!(fd = remote::connect_to(path))) {
      if (child->exited()) raise(err::cannot_create, source);
      if (Clock::now() > deadline) {
        child->kill();
        raise(err::cannot_create, source);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return ask_factory(Connection::open(std::move(fd), Connection::Side::creator), child, clsid, source);
}

// Waits until the server's end condition holds or the deadline passes, serving meanwhile.
class EndWatch {
 public:
  EndWatch() : apartment_(Apartment::current()) {
    Connection::set_on_change([this] {
      { std::lock_guard lock(mutex_); }
      changed_.notify_all();
      apartment_.wake();
    });
    ServerHold::on_release([this] {
      { std::lock_guard lock(mutex_); }
      wake();
    });
  }
  ~EndWatch() {
    ServerHold::on_release(nullptr);
    Connection::set_on_change(nullptr);
  }

  void wake() {
    changed_.notify_all();
    apartment_.wake();
  }

  bool wait(const std::function<bool()> &done, std::optional<Clock::time_point> deadline) {
    if (apartment_.single()) return apartment_.wait_until(done, false, deadline);
    std::unique_lock lock(mutex_);
    for (;;) {
      if (done()) return true;
      if (deadline && Clock::now() >= *deadline) return false;
      // Changes are announced, yet a short period keeps a missed one from stalling the end.
      changed_.wait_for(lock, std::chrono::milliseconds(100));
    }
  }

 private:
  Apartment &apartment_;
  std::mutex mutex_;
  std::condition_variable changed_;
};

Ptr<IDispatch> activate(const ClassLocation &location, std::string_view name) {
  return create_local_object(location.path, location.clsid, location.instancing, std::string(name));
}

// CreateObject reaches local servers through this layer once it is loaded.
[[maybe_unused]] const bool activator_installed = (set_local_activator(&activate), true);

}  // namespace

Ptr<IDispatch> create_local_object(const std::string &program, const Guid &clsid, Instancing instancing,
                                   const std::string &source) {
  if (program.empty() || program.front() != '/') raise(err::cannot_create, source);
  try {
    return instancing == Instancing::single_use ? create_single_use(program, clsid, source)
                                                : create_multi_use(program, clsid, source);
  } catch (const remote::StartFailure &) {
    raise(err::cannot_create, source);
  }
}

bool LocalServer::embedded() {
  if (!taken_) {
    taken_ = true;
    if (const char *socket = std::getenv("QV_COM_SOCKET")) socket_ = socket;
    if (const char *clsid = std::getenv("QV_COM_CLASS")) started_for_ = Guid::parse(clsid);
    ::unsetenv("QV_COM_SOCKET");
    ::unsetenv("QV_COM_CLASS");
  }
  return !socket_.empty();
}

std::optional<Guid> LocalServer::started_for() {
  embedded();
  return started_for_;
}

bool LocalServer::run() {
  if (!embedded()) return false;
  Connection::set_factory([this](const Guid &clsid) {
    for (const ClassInfo *info : classes_) {
      if (info->registration.clsid == clsid) return info->create();
    }
    throw Error(CLASS_E_CLASSNOTAVAILABLE);
  });
  Apartment &apartment = Apartment::current();
  EndWatch watch;
  std::atomic<bool> connected{false};
  std::string path;
  Fd listener;
  std::function<void()> accept_all = [&] {
    while (Fd fd = remote::accept_from(listener.get())) {
      // A peer of another user is refused here: its connection closes unanswered.
      if (Connection::open(std::move(fd), Connection::Side::served)) connected = true;
    }
    watch.wake();
  };
  std::atomic<bool> stop{false};
  std::thread acceptor;

  if (socket_.rfind("fd:", 0) == 0) {
    int fd = std::atoi(socket_.c_str() + 3);
    if (fd < 3 || ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return false;
    if (Connection::open(Fd(fd), Connection::Side::served)) connected = true;
  } else if (socket_.rfind("listen:", 0) == 0) {
    path = socket_.substr(7);
    listener = remote::listen_at(path);
    if (!listener) return false;
    if (apartment.single()) {
      apartment.add_listener(listener.get(), accept_all);
    } else {
      acceptor = std::thread([&] {
        // The connections it accepts belong to the multithreaded apartment, whose pool serves them.
        com::ApartmentScope in_pool(ApartmentKind::multi);
        while (!stop) {
          pollfd ready{listener.get(), POLLIN, 0};
          if (::poll(&ready, 1, 100) > 0) accept_all();
        }
      });
    }
  } else {
    return false;
  }

  // Once it handed over an object, the server ends when no peer holds one any more, even while
  // peers keep their connections for objects of their own that it was given; before that, when
  // its creators are gone. An object made but not yet handed over keeps its creator's connection
  // open, so a multithreaded server never ends between the two.
  auto ended = [&] {
    return connected && Connection::exported() == 0 && ServerHold::count() == 0 &&
           (Connection::ever_exported() || Connection::served_open() == 0);
  };
  for (;;) {
    std::optional<Clock::time_point> deadline;
    if (!connected) deadline = Clock::now() + silence_limit();
    watch.wait(ended, deadline);
    if (!connected || path.empty()) break;
    // A creator holds the lock from its connect until its object is made, so the socket goes
    // only when no creator is on its way.
    std::optional<remote::ClassLock> lock;
    try {
      lock.emplace(path, false);
    } catch (const remote::StartFailure &) {
      break;  // the rendezvous directory is gone: no creator can reach the socket any more
    }
    if (!lock->held()) {
      watch.wait([] { return false; }, Clock::now() + std::chrono::milliseconds(20));
      continue;
    }
    accept_all();
    if (!ended()) continue;
    ::unlink(path.c_str());
    break;
  }
  stop = true;
  if (acceptor.joinable()) acceptor.join();
  Connection::set_factory(nullptr);
  if (listener && apartment.single()) apartment.remove_listener(listener.get());
  return true;
}

int serve_classes(int argc, const char *const *argv, std::span<const ClassInfo *const> classes,
                  ApartmentKind kind) {
  ServerCommand command(argc, argv);
  if (command.registers() || command.unregisters()) {
    return register_classes(classes, program_path(), command.unregisters()) == settings::Status::ok ? 0 : 1;
  }
  ApartmentScope apartment(kind);
  LocalServer server(classes);
  return server.run() ? 0 : 2;
}

}  // namespace com
