// The descriptions of the changes' outcomes, as AdminRetVal hands them to clients.
#pragma once

#include <string_view>

#include "files/security_files.h"

namespace mgmtkit {

std::string_view ResultText(Result result);

}  // namespace mgmtkit
