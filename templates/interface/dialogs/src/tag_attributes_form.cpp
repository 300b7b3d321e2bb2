/*
 * Shows how a tag differs from its existing definition and turns the user's choices into a button
 * number and a mask of rule bits. One table drives the place, caption, starting state, dependency
 * and bit of the rule boxes. Filling the grid loads the form; showing it activates it, which
 * collapses it and resets the rule boxes; a button or the close box then stores the answer and
 * hides it. The form stays loaded after an answer, so the caller can still read the button and the
 * boxes.
 */
#include "dialogs/frmTagAttributes.h"

#include <cmath>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

// One rule box: its index, caption (design text and resource), bit, state at activation, and
// the box it depends on (-1 for none).
struct Rule {
  // Both index and main are indices into chkRule, not rows of the table: Large Dimension is box 10
  // in the fourth row and depends on box 2.
  int16_t index;
  const char *caption;
  int32_t resource;
  int32_t bit;
  // The bits of the rows that start checked make the default mask: 1 + 2 + 4 + 16 + 64 + 128 + 256
  // + 1024 = 1495.
  bool checked;
  int16_t main;
};
// In the order they stand in the frame, top to bottom.
constexpr Rule rules[] = {
    {0, "Domain", 1083, 1, true, -1},
    {1, "Type", 1084, 2, true, -1},
    {2, "Dimension", 1085, 4, true, -1},
    {10, "Large Dimension", 1093, 8, false, 2},
    {3, "Description", 1086, 16, true, -1},
    {4, "Blank Description", 1087, 32, false, 3},
    {5, "Persistence", 1088, 64, true, -1},
    {6, "Persistance Status", 1089, 128, true, -1},
    {7, "Default Value", 1090, 256, true, -1},
    {8, "Blank Default Value", 1091, 512, false, 7},
    {9, "Message Length", 1092, 1024, true, -1},
    {11, "Large Message Len", 1094, 2048, false, 9},
};

constexpr int32_t collapsed_height = 3360;
constexpr int32_t expanded_height = 7650;
constexpr int32_t rule_left = 240, rule_indent = 240, rule_first_top = 360, rule_step = 300;
constexpr const char *value_separator = "<>";

}  // namespace

frmTagAttributes::frmTagAttributes() : Form("frmTagAttributes") {
  chkApplyAll.Click = [this] { UpdateDisplay(); };
  // A click on a main box has to enable or disable the box that depends on it.
  for (forms::CheckBox &box : chkRule) box.Click = [this] { UpdateDisplay(); };
  for (forms::CommandButton *button : {&cmdCancel, &cmdKeep, &cmdChange, &cmdExpand}) {
    button->Click = [this, button] { Navigate(button->Index()); };
  }
  answer_buttons = "cmdNavigation";
}

void frmTagAttributes::design() {
  put_Caption("Tag Definition Error");
  BorderStyle = forms::border_fixed_dialog;
  MinButton = MaxButton = false;
  StartUpPosition = forms::start_centre_owner;
  // This height lasts until the first activation, when UpdateDisplay sets the collapsed one.
  Move(0, 0, 6195 + border_width(), 7170 + border_height());
  Label1.Move(120, 120, 5895, 255);
  flxGrid.Move(120, 480, 5895, 1455);
  chkApplyAll.Move(2880, 2040, 3135, 255);
  chkApplyAll.put_Caption("Apply to All Tags");
  cmdChange.Move(2880, 2400, 975, 375);
  cmdChange.put_Caption("Change ");
  cmdKeep.Move(3960, 2400, 975, 375);
  cmdKeep.put_Caption("Keep");
  cmdCancel.Move(5040, 2400, 975, 375);
  cmdCancel.put_Caption("Cancel");
  cmdExpand.Move(120, 2400, 1215, 375);
  cmdExpand.put_Caption(">>");
  Frame1.Move(120, 2880, 5895, 4215);
  // Twelve rows from 360 in steps of 300 put the last box at 3660; it ends at 3915, inside the
  // frame's 4215.
  int32_t top = rule_first_top;
  for (const Rule &rule : rules) {
    forms::CheckBox &box = chkRule[rule.index];
    const bool dependent = rule.main >= 0;
    box.Move(rule_left + (dependent ? rule_indent : 0), top, rule.index <= 3 ? 5415 : 5175, 255);
    box.put_Caption(rule.caption);
    top += rule_step;
  }
  // The tab order of the design: the buttons first, the rule boxes last by index.
  forms::Control *order[] = {&cmdChange, &cmdCancel, &Label1, &flxGrid, &cmdKeep, &chkApplyAll, &cmdExpand, &Frame1};
  // The count runs on through both loops: the eight controls take 0 to 7, the rule boxes 8 to 19.
  int16_t place = 0;
  for (forms::Control *control : order) control->put_TabIndex(place++);
  for (forms::CheckBox &box : chkRule) box.put_TabIndex(place++);
}

void frmTagAttributes::Form_Load() {
  // A text that cannot be had leaves the design's caption standing, and the other captions are
  // still tried.
  auto caption = [](forms::CaptionedControl &control, int32_t resource) {
    try {
      control.put_Caption(library_text(resource));
    } catch (const com::Error &) {
    }
  };
  try {
    flxGrid.put_Cols(3);
    flxGrid.put_Rows(1);
    flxGrid.put_TextMatrix(0, 0, library_text(1074));
    flxGrid.put_TextMatrix(0, 1, library_text(1075));
    flxGrid.put_TextMatrix(0, 2, library_text(1076));
  } catch (const com::Error &) {
  }
  caption(cmdCancel, 1061);
  caption(cmdKeep, 1077);
  caption(cmdChange, 1078);
  caption(cmdExpand, 1079);
  caption(Label1, 1080);
  caption(chkApplyAll, 1081);
  caption(Frame1, 1082);
  for (const Rule &rule : rules) caption(chkRule[rule.index], rule.resource);
  // SetTagDefinition splits and decodes its items with this object, which lives from load to
  // unload.
  strings_ = com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing");
  expanded_ = false;
}

void frmTagAttributes::Form_Unload(int16_t & /*cancel*/) { strings_ = nullptr; }

void frmTagAttributes::Form_Activate() {
  expanded_ = false;
  for (const Rule &rule : rules) chkRule[rule.index].put_Value(rule.checked ? forms::vb_checked : forms::vb_unchecked);
  UpdateDisplay();
  TopMost = true;
}

void frmTagAttributes::UpdateDisplay() {
  put_Height(expanded_ ? expanded_height : collapsed_height);
  // Only the arrows are turned, so other characters of the caption stay, and a repeated call in
  // the same state changes nothing.
  cmdExpand.put_Caption(expanded_ ? com::Replace(cmdExpand.get_Caption(), ">", "<")
                                  : com::Replace(cmdExpand.get_Caption(), "<", ">"));
  for (forms::CheckBox &box : chkRule) box.put_Enabled(expanded_);
  Frame1.put_Visible(expanded_);
  Frame1.put_Enabled(expanded_);
  // Must follow the loop above, which would enable the dependent boxes again. A box disabled here
  // keeps its mark.
  for (const Rule &rule : rules) {
    if (rule.main >= 0 && chkRule[rule.main].get_Value() == forms::vb_unchecked) chkRule[rule.index].put_Enabled(false);
  }
}

void frmTagAttributes::Navigate(int16_t index) {
  if (index == tag_button_expand) {
    expanded_ = !expanded_;
    UpdateDisplay();
    return;
  }
  // Stored before the form hides, because the caller reads it once the modal show has ended.
  ButtonPushed = index;
  Hide();
}

void frmTagAttributes::Form_Resize() {
  // With the design's grid width of 5895 each column gets 5895 / 3 - 50 = 1915.
  const int32_t width = static_cast<int32_t>(std::lround(flxGrid.get_Width() / 3.0 - 50));
  // The design's grid, before the form's load gives it its three columns, has fewer.
  for (int32_t col = 0; col < flxGrid.get_Cols(); ++col) flxGrid.put_ColWidth(col, width);
  flxGrid.put_CellAlignment(forms::flex_align_left_centre);
}

void frmTagAttributes::Form_QueryUnload(int16_t &cancel, int16_t unload_mode) {
  // The dialog is kept for the next tag: closing it is Cancel, and it stays loaded, so an
  // earlier Change cannot stand for this tag's answer.
  if (unload_mode != forms::unload_close_box) return;
  ButtonPushed = tag_button_cancel;
  Hide();
  cancel = 1;
}

void frmTagAttributes::SetTagDefinition(const std::string &tag_name, const std::string &difference) {
  Load();  // first, as any use of the form does, so that its load does not undo what is set
  // Cuts the grid back to its heading row, so that no row of an earlier tag remains.
  flxGrid.put_Rows(1);
  const com::Variant pairs = strings_->ItemsToArray(difference);
  const com::Array &items = pairs.array();
  for (int32_t i = 1; i <= items.ubound(2); ++i) {
    flxGrid.put_Rows(i + 1);
    const std::string name = strings_->ToText(items.get({1, i}));
    // Escapes are undone only after the items are split, so a "%2C" becomes a comma inside the
    // value and does not divide it.
    const std::string value = strings_->ToText(items.get({2, i}));
    flxGrid.put_TextMatrix(i, 0, name);
    const size_t separator = value.find(value_separator);
    // For "5<>10" the separator is at 1, giving "5" and, from position 3, "10". Without a
    // separator the whole value counts as the existing one and the proposed one is empty.
    flxGrid.put_TextMatrix(i, 1, value.substr(0, separator));
    flxGrid.put_TextMatrix(i, 2, separator == std::string::npos ? "" : value.substr(separator + 2));
    for (int32_t col = 1; col <= 2; ++col) {
      // The alignment applies to the current cell, so row and column are selected first.
      flxGrid.put_Row(i);
      flxGrid.put_Col(col);
      flxGrid.put_CellAlignment(forms::flex_align_left_centre);
    }
  }
  Label1.put_Caption(library_text(1073, tag_name));
}

void frmTagAttributes::put_ApplyToAll(const com::Variant &value) {
  Load();
  // True converts to -1, so a 1 leaves the box unchecked, as does a value that CDbl refuses.
  bool checked = false;
  try {
    checked = com::CDbl(value) == -1;  // True
  } catch (const com::Error &) {
  }
  chkApplyAll.put_Value(checked ? forms::vb_checked : forms::vb_unchecked);
}

// Reads the marks alone: with Dimension (4) unchecked and its dependent Large Dimension (8) still
// marked, the default 1495 becomes 1499.
com::Variant frmTagAttributes::get_AttributeModRules() const {
  int32_t bits = 0;
  for (const Rule &rule : rules) {
    if (chkRule[rule.index].get_Value() == forms::vb_checked) bits |= rule.bit;
  }
  return com::Variant(bits);
}

frmTagAttributes &tag_attributes_form() {
  static thread_local frmTagAttributes form;
  return form;
}

}  // namespace templatelib
