/*
 * Turns a 2-D record array into text lines and keeps how the choice ended; SetForm comes before
 * Select, since it drops the selection that OK and DoubleClick test.
 */
#include "selectparent/SelectParent.h"

#include "com/array.h"
#include "com/basic.h"
#include "com/prompt.h"
#include "templatelib/library_text.h"

namespace templatelib {

SelectParent::Texts SelectParent::LoadTexts() {
  return {library_text(1071), library_text(1072), library_text(1060), library_text(1061)};
}

void SelectParent::SetForm(const com::Variant &records, const std::string &text1, const std::string &text2) {
  label_ = library_text(1069, text1, text2, ":");
  lines_.clear();
  selected_ = -1;
  if (!records.is_array() || records.array().dimensions() != 2) return;
  const com::Array &rows = records.array();
  // Columns and fields count from 1, so index 0 of either dimension is skipped and an upper bound
  // of 0 gives no line.
  for (int32_t r = 1; r <= rows.ubound(2); ++r) {
    std::string line;
    for (int32_t field = 1; field <= rows.ubound(1); ++field) line += com::CStr(rows.get({field, r})) + " ";
    lines_.push_back(line);
  }
}

bool SelectParent::OK() {
  // A refused OK leaves the button as it was, so an earlier answer stays in place.
  if (selected_ < 0) {
    com::prompt::msgbox(library_text(1070), com::prompt::ok_only);
    return false;
  }
  button_pushed_ = 1;
  return true;
}

bool SelectParent::Cancel() {
  button_pushed_ = 0;
  return true;
}

bool SelectParent::DoubleClick() {
  if (selected_ < 0) return false;
  button_pushed_ = 1;
  return true;
}

}  // namespace templatelib
