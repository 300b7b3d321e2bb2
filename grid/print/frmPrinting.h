// frmPrinting: the small window that stays above every window while the grid prints, with
// the one line "Printing...". One per thread, loaded for a print run and unloaded after it.
#pragma once

#include "forms/form.h"
#include "forms/intrinsic.h"

namespace qorvgrid {

class frmPrinting final : public forms::Form {
 public:
  frmPrinting() : forms::Form("frmPrinting") {}
  // The window of the calling thread.
  static frmPrinting &instance();

  forms::Label lblPrinting{*this, "lblPrinting"};

 protected:
  void design() override;
};

}  // namespace qorvgrid
