// UNC paths in a program's arguments become local paths when they name a share of this machine.
#pragma once

#include <string>

namespace launcher {

// Each path begins at two backslashes and ends at the next double quote when the text before it
// holds one (the path stands inside quotes), else at the next blank, else at the end; it is
// replaced by its normalised form, whether or not normalisation succeeded.
std::string RewriteArguments(const std::string &arguments);

}  // namespace launcher
