// The system tick count in milliseconds, by which the block writers pace their progress reports,
// behind a seam: tests hand the server object a clock of their own.
#pragma once

#include <cstdint>
#include <memory>

namespace cdbserver {

class TickClock {
 public:
  virtual ~TickClock() = default;
  // Milliseconds since some start, wrapping around at 2^32 as the system's tick count does.
  virtual uint32_t GetTickCount() = 0;
};

// A clock that advances by step milliseconds at each reading, whatever the time.
class SteppingClock final : public TickClock {
 public:
  explicit SteppingClock(uint32_t step) : step_(step) {}
  uint32_t GetTickCount() override { return now_ += step_; }

 private:
  uint32_t step_;
  uint32_t now_ = 0;
};

// The name of the test-only setting of the server's environment: a whole number of milliseconds
// (1 to 86400000) makes the clock advance by that step at each reading instead of with time, so
// that a test across processes sees the progress of a block without waiting for it.
inline constexpr const char *tick_step_setting = "QV_CDBSERVER_TICK_STEP";

// The clock of the server process: the monotonic clock, or the stepping clock of the setting.
std::unique_ptr<TickClock> MakeTickClock();

}  // namespace cdbserver
