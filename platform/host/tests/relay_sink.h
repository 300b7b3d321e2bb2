// A tree's view of the namespace relay for the tests: a client in a process of its own
// (AOHubTestPeer.Peer) registered with the relay, whose log holds the INSEvent calls it received.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"

namespace hosttest {

class RelaySink {
 public:
  RelaySink() : peer_(com::CreateObject("AOHubTestPeer.Peer")) { com::call(peer_, "JoinRelay"); }
  ~RelaySink() {
    try {
      com::call(peer_, "LeaveRelay");
    } catch (const com::Error &) {
    }
  }
  RelaySink(const RelaySink &) = delete;
  RelaySink &operator=(const RelaySink &) = delete;

  std::string log() const { return com::CStr(com::get(peer_, "RelayLog")); }
  // The log once it holds expected (after 10 s, whatever it holds).
  std::string log_when(const std::string &expected) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string now = log();
    while (now != expected && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      now = log();
    }
    return now;
  }

 private:
  com::Variant peer_;
};

}  // namespace hosttest
