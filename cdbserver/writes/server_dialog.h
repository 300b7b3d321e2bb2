// What the server's two dialogs share: one per process, made at its first use (a creation that
// failed is tried again at the next), hidden between uses; its close box presses no button, so
// the dialog only hides and the button pressed last stands. Their buttons are the control array
// cmdNavigation.
#pragma once

#include <cstdint>
#include <memory>

#include "forms/form.h"

namespace cdbserver {

class ServerDialog : public forms::Form {
 protected:
  using Form::Form;

  // Of the thread that shows the server's UI, its only one; a thread's objects go before the
  // process's, so the dialog's window is gone before the UI it stands on.
  template <class D>
  static D &made_once() {
    static thread_local std::unique_ptr<D> dialog;
    if (!dialog) dialog = std::make_unique<D>();
    return *dialog;
  }
  // Answer 0 of a script, and the cancel answer where nobody answers, is the button of index 0
  // (Cancel), never the close box, which would stand for the button pressed last.
  void press_answer(int32_t button) override {
    for (forms::Control *control : all_controls()) {
      if (control->Name() == answer_buttons && control->Index() == button) return control->user_click();
    }
  }
  void Form_QueryUnload(int16_t &cancel, int16_t unload_mode) override {
    if (unload_mode != forms::unload_close_box) return;
    Hide();
    cancel = 1;
  }
};

}  // namespace cdbserver
