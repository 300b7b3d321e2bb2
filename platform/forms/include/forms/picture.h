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

}  // namespace forms
