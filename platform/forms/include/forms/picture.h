// A picture (.ico, .bmp or .png) as its file's bytes; views decode it.
#pragma once

#include <string>

namespace forms {

struct Picture {
  std::string bytes;
  bool empty() const { return bytes.empty(); }
};

// Basic's LoadPicture: 53 when the file cannot be read, 481 "Invalid picture" when it is no
// icon, bitmap or PNG.
Picture LoadPicture(const std::string &path);

// The desktop's small icon for the file at path, as a PNG picture; empty when the file is not
// there, when there is no display to ask or the desktop has no icon for it.
Picture file_icon(const std::string &path);

}  // namespace forms
