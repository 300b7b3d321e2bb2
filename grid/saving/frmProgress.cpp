/*
 * Keeps one progress window per thread and lays out its bar and status line.
 */
#include "frmProgress.h"

#include <memory>

namespace qorvgrid {

frmProgress &frmProgress::instance() {
  static thread_local std::unique_ptr<frmProgress> window;
  if (!window) window = std::make_unique<frmProgress>();
  return *window;
}

void frmProgress::design() {
  put_Caption("Saving");
  BorderStyle = forms::border_fixed_dialog;
  ControlBox = false;
  MinButton = MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::start_centre_owner;
  // Adding the border sizes keeps 4590 by 900 inside the frame, enough for the label's lower edge
  // at 855.
  Move(get_Left(), get_Top(), 4590 + border_width(), 900 + border_height());
  ProgressBar.Move(120, 120, 4335, 375);
  lblStatus.Move(120, 600, 4335, 255);
}

}  // namespace qorvgrid
