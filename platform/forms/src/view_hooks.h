// What the models ask of the Qt side: views of forms made, shown, hidden, dropped and run
// modally. Each does nothing where the UI is not made.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace forms {

class Form;
class Menu;

namespace views {
void show(Form &form);
void hide(Form &form);
void drop(Form &form);
// The form is being destroyed: its window goes now.
void destroy(Form &form);
// The view reflects the form's own members (caption, geometry, visibility).
void form_changed(Form &form);
// Runs the form modally until it is hidden or unloaded.
void run_modal(Form &form);
// Forms whose modal show runs now, the innermost last; the dialogs answer the innermost.
std::vector<Form *> &modal_forms();
// Checks that the calling thread may use the UI: 5 from another thread than the UI thread.
void check_ui_thread();
}  // namespace views

}  // namespace forms
