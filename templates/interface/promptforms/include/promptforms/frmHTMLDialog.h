// frmHTMLDialog, the dialog in which the user answers the prompts of a template's variables, as
// the instance services reach it: the prompts, the page text for its HTML form control, a
// modal show and the answers. Until the dialog itself is built, showing it asks the prompt
// service's form question "frmHTMLDialog" with one field AOHTML_<name> per prompt; where
// nothing answers, it is cancelled. One per thread, kept.
#pragma once

#include <cstdint>
#include <string>

#include "com/variant.h"

namespace templatelib {

class frmHTMLDialog {
 public:
  frmHTMLDialog();
  static frmHTMLDialog &instance();

  // The prompt array (0 To 2, 0 To n): column i the variable's name and presentation text.
  void put_FieldArray(const com::Variant &prompts) { field_array_ = prompts; }
  const com::Variant &get_FieldArray() const { return field_array_; }
  // The page text handed to the dialog's HTML form control.
  void LoadPage(const std::string &page) { page_ = page; }
  const std::string &page() const { return page_; }
  void Show();
  // 1 after OK, 0 after Cancel; kept between prompts.
  int16_t get_ButtonPushed() const { return button_pushed_; }
  // After an OK, (0 To 2, 0 To n): each answered name and its answer; until then (0 To 0).
  const com::Variant &get_AnswerArray() const { return answer_array_; }

 private:
  com::Variant field_array_, answer_array_;
  std::string page_;
  int16_t button_pushed_ = 0;
};

}  // namespace templatelib
