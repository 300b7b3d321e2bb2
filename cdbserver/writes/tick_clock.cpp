#include "writes/tick_clock.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>

namespace cdbserver {

namespace {

class MonotonicClock final : public TickClock {
 public:
  uint32_t GetTickCount() override {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
};

// The step the setting asks for, 0 for none or for a text that is no such number.
uint32_t SettingStep() {
  const char *text = std::getenv(tick_step_setting);
  if (text == nullptr) return 0;
  const std::string_view digits(text);
  uint32_t step = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), step);
  if (error != std::errc() || end != digits.data() + digits.size() || step > 86'400'000) return 0;
  return step;
}

}  // namespace

std::unique_ptr<TickClock> MakeTickClock() {
  if (const uint32_t step = SettingStep(); step > 0) return std::make_unique<SteppingClock>(step);
  return std::make_unique<MonotonicClock>();
}

}  // namespace cdbserver
