// Pictures from .ico, .bmp and .png files.
#include "forms/picture.h"

#include <fstream>
#include <iterator>

#include "com/error.h"

namespace forms {
namespace {

// Reads a whole file into memory and accepts it by its leading bytes, not its extension; nothing
// is decoded here.
constexpr int32_t file_not_found = 53;
constexpr int32_t invalid_picture = 481;

bool starts_with(const std::string &bytes, std::string_view magic) { return bytes.compare(0, magic.size(), magic) == 0; }

}  // namespace

Picture LoadPicture(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) com::raise(file_not_found);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  bool known = starts_with(bytes, "\x89PNG\r\n\x1a\n") || starts_with(bytes, "BM") ||
               starts_with(bytes, std::string_view("\0\0\1\0", 4));
  if (!known) com::raise(invalid_picture);
  return Picture{std::move(bytes)};
}

}  // namespace forms
