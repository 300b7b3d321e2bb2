/*
 * Asks a question with three buttons, each of which stores its own index as the answer and hides
 * the form, so that the caller reads the answer afterwards. The design sets fixed captions, the
 * load replaces those of the buttons with library texts, and the caller's question goes into the
 * label once the form is loaded.
 */
#include "dialogs/frmImport.h"

#include "templatelib/library_text.h"

namespace templatelib {

frmImport::frmImport() : Form("frmImport") {
  for (forms::CommandButton *button : {&cmdNo, &cmdYes, &cmdYesToAll}) {
    button->Click = [this, button] {
      ButtonPressed = button->Index();
      Hide();
    };
  }
  answer_buttons = "cmdOKCancel";
}

void frmImport::SetDescription(const std::string &text) {
  Load();  // first, so that the design's caption does not replace the text
  Label1.put_Caption(text);
}

void frmImport::design() {
  put_Caption("Form1");
  BorderStyle = forms::border_fixed_dialog;
  MinButton = MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::start_default;
  Move(0, 0, 4830 + border_width(), 1335 + border_height());
  Label1.Move(120, 120, 4575, 495);
  Label1.put_Caption("Label1");
  cmdYesToAll.Move(1200, 840, 1095, 375);
  cmdYesToAll.put_Caption("Yes to All");
  cmdYes.Move(2400, 840, 1095, 375);
  cmdYes.put_Caption("Yes");
  cmdNo.Move(3600, 840, 1095, 375);
  cmdNo.put_Caption("No");
  forms::Control *order[] = {&Label1, &cmdNo, &cmdYes, &cmdYesToAll};
  int16_t place = 0;
  for (forms::Control *control : order) control->put_TabIndex(place++);
}

void frmImport::Form_Load() {
  cmdNo.put_Caption(library_text(1048));
  cmdYes.put_Caption(library_text(1049));
  cmdYesToAll.put_Caption(library_text(1050));
}

// The close box answers No. As cancel is left alone the form then unloads, while a button only
// hides it.
void frmImport::Form_QueryUnload(int16_t & /*cancel*/, int16_t unload_mode) {
  if (unload_mode == forms::unload_close_box) ButtonPressed = import_no;
}

}  // namespace templatelib
