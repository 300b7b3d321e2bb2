#include "promptforms/frmHTMLDialog.h"

#include "com/array.h"
#include "page_fields.h"

namespace templatelib {

frmHTMLDialog::frmHTMLDialog() : answer_array_(com::Array(com::VarType::Variant, {{0, 0}})) {}

frmHTMLDialog &frmHTMLDialog::instance() {
  thread_local frmHTMLDialog dialog;
  return dialog;
}

void frmHTMLDialog::Show() {
  com::prompt::FormAnswer answer = com::prompt::form({"frmHTMLDialog", page_fields(field_array_)});
  button_pushed_ = static_cast<int16_t>(answer.button);
  // A cancel leaves the answers of an earlier OK, as the dialog does.
  if (button_pushed_ != 0) answer_array_ = answers_of(answer.fields, element_prefix);
}

}  // namespace templatelib
