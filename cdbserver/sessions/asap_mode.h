// The ASAP-mode flag, which makes the generated-record writes send no change events.
#pragma once

namespace cdbserver {

// The machine key whose value "ASAPMode" sets the flag by its presence.
inline constexpr const char *asap_mode_key = "Software\\Haldrex\\Quorvane";
// True when the value is there, whatever its type and data; every failure reads as False.
bool ReadASAPMode();

}  // namespace cdbserver
