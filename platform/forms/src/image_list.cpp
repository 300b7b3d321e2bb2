// Image lists: pictures by exact key or index.
#include "forms/image_list.h"

#include "com/error.h"

namespace forms {

// Adds pictures at one-based places, where 0 and Count() + 1 both append, and replaces pictures by
// zero-based position.
ListImage &ListImages::Add(int32_t index, const std::string &key, Picture picture) {
  if (index < 0 || index > Count() + 1) com::raise(com::err::invalid_call);
  ListImage &made = insert(index == 0 ? static_cast<size_t>(Count()) : static_cast<size_t>(index - 1), key);
  made.picture_ = std::move(picture);
  return made;
}

// Answers -1 and changes nothing for a position out of range or an empty icon.
int32_t ListImages::ReplaceIcon(int32_t position, Picture icon) {
  if (position < 0 || position >= Count() || icon.empty()) return -1;
  at(static_cast<size_t>(position)).picture_ = std::move(icon);
  return position;
}

}  // namespace forms
