/*
 * Builds the field-error window around its logic object. The design step lays out the controls
 * with fixed texts, loading replaces the captions with those the logic object holds, and both
 * buttons end in Press, which records the choice there.
 */
#include "writes/frmFieldError.h"

#include "sessions/resource_strings.h"

namespace cdbserver {

frmFieldError::frmFieldError()
    : ServerDialog("frmFieldError"), logic_(CreateResourceStrings("frmFieldError:Initialize")) {
  answer_buttons = "cmdNavigation";
  cmdOK.Click = [this] { Press(field_error_ok); };
  cmdCancel.Click = [this] { Press(field_error_cancel); };
}

frmFieldError &frmFieldError::instance() {
  return made_once<frmFieldError>();
}

void frmFieldError::design() {
  put_Caption("Field Error");
  BorderStyle = forms::border_fixed_dialog;
  MinButton = MaxButton = ShowInTaskbar = false;
  StartUpPosition = forms::start_centre_screen;
  Move(0, 0, 4080 + border_width(), 1935 + border_height());
  lblFName.Move(120, 240, 3735, 255);
  lblFName.put_Caption("Label1");
  txtFValue.Move(120, 600, 3855, 285);
  cmdOK.Move(1800, 1440, 975, 375);
  cmdOK.put_Caption("&OK");
  cmdCancel.Move(3000, 1440, 975, 375);
  cmdCancel.put_Caption("Cancel");
  place_in_tab_order(txtFValue, 0);
  place_in_tab_order(cmdOK, 1);
  place_in_tab_order(cmdCancel, 2);
  place_in_tab_order(lblFName, 3);
}

void frmFieldError::Form_Load() {
  const FieldErrorDialog::Captions &captions = logic_.captions();
  put_Caption(captions.form);
  cmdOK.put_Caption(captions.ok);
  cmdCancel.put_Caption(captions.cancel);
}

// The index is stored before the form hides, so a caller that continues once it is hidden reads
// this press and not an earlier one.
void frmFieldError::Press(int16_t index) {
  logic_.Press(index);
  Hide();
}

}  // namespace cdbserver
