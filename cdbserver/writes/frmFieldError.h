// frmFieldError: a field whose pasted value the table library refused, with the value to edit,
// OK and Cancel. The caller sets the label to the field's name and the text box to the value,
// shows it modally and reads ButtonPushed and the text. It is answered by the prompt service
// where there is no display ("form frmFieldError 1 txtFValue=ABC": 1 is OK, 0 Cancel); with
// neither display nor script it is cancelled. One per process, hidden between uses.
#pragma once

#include <cstdint>
#include <optional>

#include "com/variant.h"
#include "forms/intrinsic.h"
#include "writes/server_dialog.h"
#include "writes/field_error_dialog.h"

namespace cdbserver {

class frmFieldError final : public ServerDialog {
 public:
  // Raises 999 (after its box) when the resource object cannot be made.
  frmFieldError();
  // The dialog of the process, made at its first use; a creation that failed is tried again.
  static frmFieldError &instance();

  int16_t get_ButtonPushed() const { return logic_.get_ButtonPushed(); }
  const FieldErrorDialog &logic() const { return logic_; }

  forms::Label lblFName{*this, "lblFName"};
  forms::TextBox txtFValue{*this, "txtFValue"};
  forms::CommandButton cmdOK{*this, "cmdNavigation", field_error_ok};
  forms::CommandButton cmdCancel{*this, "cmdNavigation", field_error_cancel};

 protected:
  void design() override;
  void Form_Load() override;
  std::optional<int32_t> cancel_answer() const override { return field_error_cancel; }

 private:
  void Press(int16_t index);

  FieldErrorDialog logic_;
};

}  // namespace cdbserver
