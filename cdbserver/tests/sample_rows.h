// Rows of the sample application that tests name.
#pragma once

#include <cstdint>

namespace cdbserver::testing {

// The identifiers of the sample's two alarm groups of domain SHARED.
inline constexpr const char *pumps_row = "{4B56B238-78D6-487B-8A54-FC414C5A83A7}";
inline constexpr const char *tanks_row = "{58FA3CB7-B232-4E48-9456-1E2E398A9031}";
// The first LOGDEF row of SHARED (tag FLOW) and the first alarm of PUMPS.
inline constexpr const char *flow_log_row = "{A360C3B9-3186-45B2-9E0C-BFFA5E26DC5F}";
inline constexpr const char *motor_alarm_row = "{46AE91DC-1777-408A-A518-27F565C9AD85}";
// Positions of values in the grid's LOGDEF rows (fields in order, tag information left out).
inline constexpr int32_t log_tagname = 3, log_mode = 4, log_logfile = 6, log_trigger = 7;

}  // namespace cdbserver::testing
