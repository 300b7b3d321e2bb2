// A hold on the server process: while one exists, a local server keeps running after its last
// exported object is released, so work a client started (a watched program, an event still to
// be fired) reaches its end before the process does.
#pragma once

#include <functional>

namespace com {

class ServerHold {
 public:
  ServerHold();
  ~ServerHold();
  ServerHold(const ServerHold &) = delete;
  ServerHold &operator=(const ServerHold &) = delete;

  // How many holds the process has.
  static int count();
  // Called whenever a hold ends; the server's end watch sets it while it serves.
  static void on_release(std::function<void()> wake);
};

}  // namespace com
