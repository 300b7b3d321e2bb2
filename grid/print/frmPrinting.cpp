/*
 * Builds the calling thread's print notice on first use and gives it a fixed layout without
 * buttons.
 */
#include "frmPrinting.h"

#include <memory>

namespace qorvgrid {

frmPrinting &frmPrinting::instance() {
  static thread_local std::unique_ptr<frmPrinting> window;
  if (!window) window = std::make_unique<frmPrinting>();
  return *window;
}

void frmPrinting::design() {
  put_Caption("");
  BorderStyle = forms::border_fixed_dialog;
  ControlBox = false;
  MinButton = MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::start_centre_owner;
  // The borders come on top of 4350 by 1290; the label ends at 3900 and 990.
  Move(get_Left(), get_Top(), 4350 + border_width(), 1290 + border_height());
  lblPrinting.put_Caption("Printing...");
  lblPrinting.put_Font(forms::Font{"MS Sans Serif", 24, true});
  lblPrinting.Move(600, 300, 3300, 690);
}

}  // namespace qorvgrid
