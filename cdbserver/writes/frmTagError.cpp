#include "writes/frmTagError.h"

#include <string>

#include "forms/application.h"
#include "sessions/resource_strings.h"

namespace cdbserver {

namespace {

struct ButtonDesign {
  int16_t index;
  int32_t left, width;
  const char *caption;
};
// Left to right, in the order of the tab key.
constexpr ButtonDesign buttons[] = {{tag_error_keep, 120, 1215, "Keep Existing"},
                                    {tag_error_always_keep, 1440, 1695, "Always Keep Existing"},
                                    {tag_error_change, 3240, 1455, "Change to Proposed"},
                                    {tag_error_always_change, 4800, 1215, "Always Change "},
                                    {tag_error_cancel, 6120, 1215, "Cancel Operation"}};

// The room a caption has inside its button's frame, in twips.
constexpr int32_t button_frame = 120;

// A caption wider than its button is broken at the blank nearest its middle, onto the second line
// the buttons' height leaves for it, as a command button wraps its caption on the original.
std::string FittingCaption(const std::string &caption, const forms::CommandButton &button) {
  if (forms::text_width(caption, button.get_Font()) <= button.get_Width() - button_frame) return caption;
  const std::string trimmed = caption.substr(0, caption.find_last_not_of(' ') + 1);
  size_t best = std::string::npos;
  for (size_t at = trimmed.find(' '); at != std::string::npos; at = trimmed.find(' ', at + 1)) {
    const auto distance = [&](size_t place) { return place > trimmed.size() / 2 ? place - trimmed.size() / 2 : trimmed.size() / 2 - place; };
    if (best == std::string::npos || distance(at) < distance(best)) best = at;
  }
  if (best == std::string::npos) return caption;
  std::string broken = caption;
  broken[best] = '\n';
  return broken;
}

}  // namespace

frmTagError::frmTagError() : ServerDialog("frmTagError"), logic_(CreateResourceStrings("frmTagError:Initialize")) {
  answer_buttons = "cmdNavigation";
  for (forms::CommandButton &button : cmdNavigation) {
    button.Click = [this, &button] {
      logic_.Press(button.Index());
      Hide();
    };
  }
}

frmTagError &frmTagError::instance() {
  return made_once<frmTagError>();
}

void frmTagError::design() {
  put_Caption("Tag Definition Error");
  BorderStyle = forms::border_fixed_dialog;
  MinButton = MaxButton = ShowInTaskbar = false;
  StartUpPosition = forms::start_centre_screen;
  Move(0, 0, 7455 + border_width(), 2880 + border_height());
  int16_t place = 0;
  for (const ButtonDesign &design : buttons) {
    forms::CommandButton &button = cmdNavigation[design.index];
    button.Move(design.left, 2040, design.width, 495);
    button.put_Caption(design.caption);
    place_in_tab_order(button, place++);
  }
  Label1.Move(120, 120, 5895, 255);
  Label1.put_Caption("Tag differs from existing Tag Definition :");
  place_in_tab_order(Label1, place++);
  flxGrid.Move(120, 480, 7215, 1455);
  place_in_tab_order(flxGrid, place);
}

void frmTagError::Form_Load() {
  const TagErrorDialog::Captions &captions = logic_.captions();
  put_Caption(captions.form);
  for (forms::CommandButton &button : cmdNavigation) {
    button.put_Caption(FittingCaption(captions.buttons[button.Index()], button));
  }
  flxGrid.put_Cols(3);
  // The design's size came before the grid had its columns and its place.
  Form_Resize();
  ShowGrid();
}

void frmTagError::Form_Resize() {
  const int32_t width = TagErrorDialog::ColumnWidth(flxGrid.get_Width());
  for (int32_t col = 0; col < flxGrid.get_Cols(); ++col) flxGrid.put_ColWidth(col, width);
}

void frmTagError::SetTagFields(const com::Variant &tag_fields) {
  Load();  // first, so that the load does not undo what is set
  logic_.SetTagFields(tag_fields);
  ShowGrid();
}

void frmTagError::ShowGrid() {
  const std::vector<TagErrorDialog::GridRow> &grid = logic_.grid();
  flxGrid.put_Rows(static_cast<int32_t>(grid.size()));
  for (size_t row = 0; row < grid.size(); ++row) {
    for (int32_t col = 0; col < 3; ++col) flxGrid.put_TextMatrix(static_cast<int32_t>(row), col, grid[row][col]);
  }
  Label1.put_Caption(logic_.label());
}

}  // namespace cdbserver
