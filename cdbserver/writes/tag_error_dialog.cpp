/*
 * Prepares what the tag-conflict dialog shows. The captions are read once, when the object is
 * made; the grid and the label are rebuilt from the name and value pairs at each SetTagFields. The
 * pairs are taken in order, and the tag and field names met on the way are remembered for the
 * label.
 */
#include "writes/tag_error_dialog.h"

#include <cmath>
#include <utility>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/prompt.h"
#include "localization/localization_functions.h"
#include "sessions/resource_strings.h"

namespace cdbserver {

namespace {

constexpr const char *value_separator = "<>";
constexpr int16_t label_text = 1058;

// The word may stand anywhere in the name, so "ValFldValue" holds "FldValue" as well.
bool NameHolds(const std::string &name, const char *word) {
  return com::UCase(name).find(com::UCase(word)) != std::string::npos;
}

}  // namespace

TagErrorDialog::TagErrorDialog(com::Variant store) : store_(std::move(store)) {
  std::array<std::string, 5> &buttons = captions_.buttons;
  TakeResourceStrings(store_, {{1059, &captions_.form},
                               {1060, &buttons[tag_error_cancel]},
                               {1061, &buttons[tag_error_always_change]},
                               {1062, &buttons[tag_error_change]},
                               {1063, &buttons[tag_error_always_keep]},
                               {1064, &buttons[tag_error_keep]},
                               {1065, &captions_.label}});
  label_ = captions_.label;
}

void TagErrorDialog::SetTagFields(const com::Variant &tag_fields) {
  try {
    FillGrid(tag_fields);
  } catch (const com::Error &error) {
    com::prompt::msgbox(error.description(), com::prompt::ok_only);
  }
}

void TagErrorDialog::FillGrid(const com::Variant &tag_fields) {
  // Cut back to the heading row first, so no row of an earlier conflict stays.
  grid_.assign(1, GridRow{});
  grid_[0] = {ResourceString(store_, 1055), ResourceString(store_, 1056), ResourceString(store_, 1057)};
  const com::Array &items = tag_fields.array();
  std::string tag_name, field_name;
  // Index 0 of both dimensions is not read. With no pairs the loop does not run and the label
  // keeps its former text.
  for (int32_t i = 1; i <= items.ubound(2); ++i) {
    const std::string name = com::CStr(items.get({1, i}));
    const std::string value = com::CStr(items.get({2, i}));
    if (NameHolds(name, "FldValue")) {
      tag_name = value;
    } else if (NameHolds(name, "FldName")) {
      field_name = value;
    } else if (const size_t separator = value.find(value_separator); separator != std::string::npos) {
      // For "INT<>REAL" the separator is at 3: the existing value is "INT", and the proposed one
      // starts two characters further, at 5.
      grid_.push_back({name, value.substr(0, separator), value.substr(separator + 2)});
    }
    const std::string arguments[] = {tag_name, field_name};
    label_ = localization::FormatResString(ResourceString(store_, label_text), arguments);
  }
}

// A third of the width less 50, rounded: 6000 gives 1950.
int32_t TagErrorDialog::ColumnWidth(int32_t grid_width) {
  return static_cast<int32_t>(std::lround(grid_width / 3.0 - 50));
}

}  // namespace cdbserver
