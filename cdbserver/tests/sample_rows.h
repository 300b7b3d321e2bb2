// Rows of the sample application that tests name.
#pragma once

namespace cdbserver::testing {

// The identifiers of the sample's two alarm groups of domain SHARED.
inline constexpr const char *pumps_row = "{4B56B238-78D6-487B-8A54-FC414C5A83A7}";
inline constexpr const char *tanks_row = "{58FA3CB7-B232-4E48-9456-1E2E398A9031}";

}  // namespace cdbserver::testing
