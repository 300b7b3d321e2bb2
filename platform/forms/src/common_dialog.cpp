// The common file dialog through the prompt service.
#include "forms/common_dialog.h"

#include "com/error.h"
#include "com/prompt.h"
#include "forms/form.h"

namespace forms {

void CommonDialog::ShowOpen() { ask(false); }
void CommonDialog::ShowSave() { ask(true); }

void CommonDialog::ask(bool save) {
  // The window handle is passed along when the form has a view; without one the question carries
  // 0.
  com::prompt::FileQuestion question{save, DialogTitle, Filter, InitDir, FileName, DefaultExt, Flags, form().view() ? hWnd() : 0};
  std::optional<std::string> chosen = com::prompt::file(question);
  if (chosen) {
    FileName = *chosen;
    return;
  }
  // A cancelled dialog leaves FileName as it was, and the caller hears of it as an error if
  // CancelError is set.
  if (CancelError) throw com::Error(32755, com::default_source(), "Cancel was selected.");
}

}  // namespace forms
