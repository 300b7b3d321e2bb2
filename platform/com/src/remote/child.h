// A server program the layer started: by the absolute path of its entry, without a shell, with
// the creator's environment and directory, and for this child alone QV_COM_SOCKET and
// QV_COM_CLASS (the class it is started for). The layer reaps it when it ends.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "com/guid.h"
#include "remote/socket.h"
#include "remote/start_failure.h"

namespace com::remote {

class Child {
 public:
  // Starts program -Embedding for class clsid with QV_COM_SOCKET=socket, passing inherit (when
  // valid) as descriptor 3; StartFailure when program is no absolute path or does not start.
  static std::shared_ptr<Child> start(const std::string &program, const Guid &clsid, const std::string &socket,
                                      int inherit);

  bool exited() const;
  // Kills the program unless it already ended.
  void kill();

 private:
  struct State;
  explicit Child(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace com::remote
