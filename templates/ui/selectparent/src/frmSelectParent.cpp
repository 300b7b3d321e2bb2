/*
 * Lists the candidate rows and passes what the user does to a SelectParent object, which keeps the
 * choice and the button and decides whether the dialog may close. SetForm comes before Show, as it
 * hands over the records and refills the label and the list. Closing only hides the form, so the
 * caller can still read the answer and the thread can use the dialog again.
 */
#include "selectparent_ui/frmSelectParent.h"

#include <charconv>

namespace templatelib {

frmSelectParent::frmSelectParent() : Form("frmSelectParent") {
  // Both buttons carry this name and differ by index, 1 for OK and 0 for Cancel.
  answer_buttons = "cmdOKCancel";
  lstRecordValues.Click = [this] { logic_.Select(lstRecordValues.get_ListIndex()); };
  lstRecordValues.DblClick = [this] { close_when(logic_.DoubleClick()); };
  cmdOK.Click = [this] { close_when(logic_.OK()); };
  cmdCancel.Click = [this] { close_when(logic_.Cancel()); };
}

frmSelectParent &frmSelectParent::instance() {
  thread_local frmSelectParent dialog;
  return dialog;
}

void frmSelectParent::design() {
  BorderStyle = forms::border_fixed_dialog;
  MinButton = MaxButton = ShowInTaskbar = false;
  StartUpPosition = forms::start_centre_screen;
  // The borders are added on top, so that 3735 by 3075 remains for the controls.
  Move(0, 0, 3735 + border_width(), 3075 + border_height());
  lstRecordValues.Move(120, 600, 3495, 1815);
  lbl.Move(120, 120, 3495, 495);
  lbl.put_Caption("Please select a parent record:");
  cmdOK.Move(1200, 2640, 1095, 375);
  cmdOK.put_Caption("OK");
  cmdCancel.Move(2400, 2640, 1215, 375);
  cmdCancel.put_Caption("Cancel");
  place_in_tab_order(lstRecordValues, 0);
  place_in_tab_order(lbl, 1);
  place_in_tab_order(cmdCancel, 2);
  place_in_tab_order(cmdOK, 3);
}

void frmSelectParent::Form_Load() {
  const SelectParent::Texts texts = SelectParent::LoadTexts();
  lbl.put_Caption(texts.label);
  put_Caption(texts.caption);
  cmdOK.put_Caption(texts.ok);
  cmdCancel.put_Caption(texts.cancel);
}

void frmSelectParent::SetForm(const com::Variant &records, const std::string &text1, const std::string &text2) {
  Load();  // touching the dialog loads it, with its texts, before the choice's own
  logic_.SetForm(records, text1, text2);
  lbl.put_Caption(logic_.label());
  // The dialog is kept between choices, so the rows of the last one must go first.
  lstRecordValues.Clear();
  for (const std::string &line : logic_.lines()) lstRecordValues.AddItem(line);
}

void frmSelectParent::Form_QueryUnload(int16_t &, int16_t unload_mode) {
  if (unload_mode == forms::unload_close_box) logic_.CloseBox();
}

std::vector<std::pair<std::string, std::string>> frmSelectParent::prompt_fields() const {
  return {{"lstRecordValues", std::to_string(lstRecordValues.get_ListIndex())}};
}

void frmSelectParent::set_prompt_field(const std::string &name, const std::string &value) {
  if (name != "lstRecordValues") return;
  // Text that is no number leaves this at -1, which clears the selection. With three rows, -1 to 2
  // are accepted and 3 is ignored.
  int32_t position = -1;
  std::from_chars(value.data(), value.data() + value.size(), position);
  if (position >= -1 && position < lstRecordValues.ListCount()) lstRecordValues.put_ListIndex(position);
}

void frmSelectParent::close_when(bool closes) {
  if (closes) Hide();
}

}  // namespace templatelib
