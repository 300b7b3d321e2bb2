// The shares of this machine, as the settings store lists them: the machine key
// SYSTEM\CurrentControlSet\Services\LanmanServer\Shares holds one text value per share, its name
// mapped to the share's local directory. Apart from qvfs so that the path layer needs no settings.
#pragma once

#include <string>
#include <string_view>

namespace qvfs {

// The local directory of the share called name (compared without regard to case); false when the
// machine has no such share.
bool share_directory(std::string_view name, std::string &directory);

}  // namespace qvfs
