// What the field-error dialog (frmFieldError) knows and decides, apart from its window: its
// captions and the button pressed last. One per process, kept between uses.
#pragma once

#include <cstdint>
#include <string>

#include "com/variant.h"

namespace cdbserver {

inline constexpr int16_t field_error_cancel = 0;
inline constexpr int16_t field_error_ok = 1;

class FieldErrorDialog {
 public:
  struct Captions {
    std::string form = "Field Error", ok = "&OK", cancel = "Cancel";
  };

  // Takes the captions from the resource object in the dialog's order (its caption, OK, Cancel),
  // the design texts from the first lookup that fails on. The object is kept for the dialog's life.
  explicit FieldErrorDialog(com::Variant store);

  const Captions &captions() const { return captions_; }
  // 1 OK, 0 Cancel; 0 until a button is pressed in the process. The close box presses none.
  int16_t get_ButtonPushed() const { return button_pushed_; }
  void Press(int16_t index) { button_pushed_ = index; }

 private:
  com::Variant store_;
  Captions captions_;
  int16_t button_pushed_ = field_error_cancel;
};

}  // namespace cdbserver
