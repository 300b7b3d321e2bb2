// The user's locale, as the system's locale settings give it.
#pragma once

#include <cstdint>

namespace qvfs {

// The user's locale identifier (0x409 for en_US): from LC_ALL, else LANG; "C", "POSIX", unset
// or unknown give 0x409.
int32_t user_locale_id();

}  // namespace qvfs
