// What the tag-conflict dialog (frmTagError) knows and decides, apart from its window: its
// captions, the rows of the attributes in which a proposed tag definition differs from the
// existing one, its label and the button pressed last. One per process, kept between uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "com/variant.h"

namespace cdbserver {

// The buttons by their index in cmdNavigation.
inline constexpr int16_t tag_error_cancel = 0;
inline constexpr int16_t tag_error_keep = 1;
inline constexpr int16_t tag_error_always_keep = 2;
inline constexpr int16_t tag_error_change = 3;
inline constexpr int16_t tag_error_always_change = 4;

class TagErrorDialog {
 public:
  struct Captions {
    std::string form = "Tag Definition Error";
    std::array<std::string, 5> buttons{"Cancel Operation", "Keep Existing", "Always Keep Existing",
                                       "Change to Proposed", "Always Change "};
    std::string label = "Tag differs from existing Tag Definition :";
  };
  using GridRow = std::array<std::string, 3>;  // attribute, existing value, proposed value

  // Takes the captions from the resource object in the dialog's order (its caption, buttons 0, 4,
  // 3, 2, 1, the label), the design texts from the first lookup that fails on. The object is kept
  // for the dialog's life.
  explicit TagErrorDialog(com::Variant store);

  const Captions &captions() const { return captions_; }
  // Fills the grid and the label from a pair array (0 To 2, 0 To n): an item whose name holds
  // "FldValue" (any case) names the tag, else one holding "FldName" the field, else one whose value
  // holds "<>" is a row (existing value before the first "<>", proposed after it); the label takes
  // text 1058 with the tag and the field known so far after each item. An error ends it after a
  // box with its description, what was filled staying.
  void SetTagFields(const com::Variant &tag_fields);
  // Row 0 of the grid, then a row per differing attribute.
  const std::vector<GridRow> &grid() const { return grid_; }
  const std::string &label() const { return label_; }
  // Each of the three columns of a grid of that width (twips).
  static int32_t ColumnWidth(int32_t grid_width);

  // The button pressed last (an Integer): 0 cancel the operation, 1 keep existing, 2 always keep
  // existing, 3 change to proposed, 4 always change; 0 until one is pressed in the process. The
  // close box presses none.
  com::Variant get_ButtonPushed() const { return com::Variant(button_pushed_); }
  void Press(int16_t index) { button_pushed_ = index; }

 private:
  void FillGrid(const com::Variant &tag_fields);

  com::Variant store_;
  Captions captions_;
  std::vector<GridRow> grid_{GridRow{}};
  std::string label_;
  int16_t button_pushed_ = tag_error_cancel;
};

}  // namespace cdbserver
