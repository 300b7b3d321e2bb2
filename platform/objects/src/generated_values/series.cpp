// A numeric series: From, From + Step, From + 2 Step ... up to To, each between Prefix and
// Suffix.
#include <cmath>

#include "com/basic.h"
#include "data_rows.h"

namespace objects {

bool series_value(const ReplicationSettings &settings, int32_t instance, std::string &value) {
  if (instance < 1) return false;
  double step = com::Val(settings.step_value);
  if (step == 0) step = 1;  // a series that never moves would give every instance one value
  const double number = com::Val(settings.from_value) + static_cast<double>(instance - 1) * step;
  if (!std::isfinite(number)) return false;
  if (!com::Trim(settings.to_value).empty()) {
    const double last = com::Val(settings.to_value);
    if (step > 0 ? number > last : number < last) return false;
  }
  value = settings.prefix + com::CStr(com::Variant(number)) + settings.suffix;
  return true;
}

}  // namespace objects
