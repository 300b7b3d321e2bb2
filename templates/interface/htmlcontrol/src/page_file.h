// The one file the controls open: a page file, read whole.
#pragma once

#include <string>

namespace htmlcontrol::detail {

// The bytes of the page file at path (either separator; names found in any letter case).
// Raises 53 when it is no readable regular file, 5 when it is larger than the controls read.
std::string read_page_file(const std::string &path);

}  // namespace htmlcontrol::detail
