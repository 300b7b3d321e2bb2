// What a benchmark holds of the server programs it times, made at the first use and ended where
// the benchmark says: before the automation environment ends, or before the benchmark opens the
// tables in its own process, since the server's session and the benchmark's would wait for each
// other's locks on them (the server benchmarks run first).
#pragma once

#include <optional>

template <class Remote>
class ServerProgram {
 public:
  // The program, started by the first call after the last end().
  static Remote &running() {
    if (!held()) held().emplace();
    return *held();
  }
  static void end() { held().reset(); }

 private:
  static std::optional<Remote> &held() {
    static std::optional<Remote> made;
    return made;
  }
};
