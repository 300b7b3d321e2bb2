/*
 * Ties the variable prompt's decisions to a real window. Events of the page control and the two
 * buttons go into logic_, which comes back through the surface overrides to read and write page
 * elements and to move the controls. A page's text is loaded after the variables are set, because
 * the load leads to PageLoaded, which sizes the window and writes their values. The dialog of a
 * thread is hidden, not unloaded, by its buttons and its close box.
 */
#include "promptforms/frmHTMLDialog.h"

#include "templatelib/library_text.h"

namespace templatelib {

frmHTMLDialog::frmHTMLDialog() : Form("frmHTMLDialog") {
  answer_buttons = "cmdOKCancel";
  QorvHTMLForm.PageLoaded = [this] { logic_.PageLoaded(); };
  // OK answers false when a check refused an answer; the dialog then stays open for a correction.
  cmdOK.Click = [this] { hide_when(logic_.OK()); };
  cmdCancel.Click = [this] { hide_when(logic_.Cancel()); };
}

frmHTMLDialog &frmHTMLDialog::instance() {
  thread_local frmHTMLDialog dialog;
  return dialog;
}

void frmHTMLDialog::design() {
  BorderStyle = forms::border_sizable;
  StartUpPosition = forms::start_centre_screen;
  // These sizes last only until a page has loaded; place() then replaces them.
  Move(0, 0, 6915 + border_width(), 6630 + border_height());
  QorvHTMLForm.Move(120, 0, 6735, 6015);
  cmdCancel.Move(5880, 6135, 975, 375);
  cmdCancel.put_Caption("Cancel");
  cmdOK.Move(4800, 6135, 975, 375);
  cmdOK.put_Caption("OK");
  place_in_tab_order(cmdCancel, 0);
  place_in_tab_order(cmdOK, 1);
  place_in_tab_order(QorvHTMLForm, 2);
}

void frmHTMLDialog::Form_Load() {
  put_Caption(library_text(1059));
  cmdOK.put_Caption(library_text(1060));
  cmdCancel.put_Caption(library_text(1061));
}

void frmHTMLDialog::LoadPage(const std::string &page) {
  page_ = page;
  QorvHTMLForm.put_PageText(page);
}

void frmHTMLDialog::Form_QueryUnload(int16_t &cancel, int16_t unload_mode) {
  // An unload for another reason passes untouched, so the dialog can still be unloaded from code.
  if (unload_mode != forms::unload_close_box) return;
  // Closing the window cancels the prompt; the dialog stays loaded for the next one.
  hide_when(logic_.CloseBox());
  cancel = 1;
}

void frmHTMLDialog::hide_when(bool hides) {
  if (hides) Hide();
}

void frmHTMLDialog::SetElementValue(const std::string &name, const std::string &text) {
  QorvHTMLForm.SetElementValue(name, text);
}

std::string frmHTMLDialog::GetElementValue(const std::string &name) { return QorvHTMLForm.GetElementValue(name); }

void frmHTMLDialog::GetContentSize(int32_t &width, int32_t &height) { QorvHTMLForm.GetContentSize(width, height); }

Extent frmHTMLDialog::button_size(int16_t index) {
  // Index 0 is Cancel and anything else counts as OK.
  const forms::CommandButton &button = index == 0 ? cmdCancel : cmdOK;
  return Extent{button.get_Width(), button.get_Height()};
}

void frmHTMLDialog::place(const DialogLayout &layout) {
  QorvHTMLForm.Move(layout.page.left, layout.page.top, layout.page.width, layout.page.height);
  cmdCancel.Move(layout.cancel.left, layout.cancel.top, layout.cancel.width, layout.cancel.height);
  cmdOK.Move(layout.ok.left, layout.ok.top, layout.ok.width, layout.ok.height);
  // The upper left corner stays where it is; only the outer size follows the page.
  Move(get_Left(), get_Top(), layout.window.width, layout.window.height);
}

}  // namespace templatelib
