// A path as the launcher hands it on: the native absolute path of an existing file or directory,
// its components matched without regard to case, with no ".", ".." or doubled separators and no
// trailing separator, at most 259 characters. A UNC path of a share of this machine becomes the
// share's local directory followed by the rest of the path.
#pragma once

#include <string>

namespace launcher {

inline constexpr size_t max_path_text = 259;

// Writes the normalised path to out and answers true; answers false when it cannot be had, out
// then holding the input (or, for a share whose directory is missing, the input too).
bool NormalizePath(const std::string &path, std::string &out);

}  // namespace launcher
