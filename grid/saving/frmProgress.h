// frmProgress: the small window of a long block write, a bar and a line of text ("Record  n  of
// m "). One per thread, made at its first use and kept loaded; hiding it keeps it.
#pragma once

#include "forms/common_controls.h"
#include "forms/form.h"
#include "forms/intrinsic.h"

namespace qorvgrid {

class frmProgress final : public forms::Form {
 public:
  frmProgress() : forms::Form("frmProgress") {}
  // The window of the calling thread.
  static frmProgress &instance();

  forms::ProgressBar ProgressBar{*this, "ProgressBar"};
  forms::Label lblStatus{*this, "lblStatus"};

 protected:
  void design() override;
};

}  // namespace qorvgrid
