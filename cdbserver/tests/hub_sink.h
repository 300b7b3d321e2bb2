// A client of the table-change hub in a process of its own (HubTestPeer.Peer), which records
// every event its sink receives, one a line ("dispid(count):arg,arg", "?" for Missing, "" for
// Empty, a record path as "<its text>", an array as "[a|b|...]"); the hub process that the
// test process started, and the processes it started that still run.
#pragma once

#include <sys/types.h>

#include <string>

#include "com/variant.h"

namespace cdbserver::testing {

class HubSink {
 public:
  HubSink();
  // Waits until at least n events arrived (false after 10 s), then what arrived.
  bool received(int32_t n) const;
  std::string log() const;
  int32_t count() const;

 private:
  com::Variant peer_;
};

// The process of the hub started in the current automation environment (QV_RUNTIME_DIR); 0 when
// there is none.
pid_t hub_process();
// The processes that this process, or a process it started, started and that still run after at
// most 10 s, as "name(pid) ..."; "" once every one ended.
std::string started_processes();

}  // namespace cdbserver::testing
