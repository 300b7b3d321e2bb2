/*
 * Ties a template's own HTML page to a window shown without modality. The control reports the
 * loaded document and the page's OK and Cancel to logic_, which sizes, fills and reads the page
 * through the surface overrides. The page's buttons only hide the form, so the caller can still
 * read the answers from the control before unloading it.
 */
#include "promptforms/frmWebPage.h"

#include "forms/application.h"
#include "templatelib/library_text.h"

namespace templatelib {

frmWebPage::frmWebPage() : Form("frmWebPage") {
  QorvWebForm1.DocumentLoaded = [this](const std::string &address) { logic_.DocumentLoaded(address); };
  QorvWebForm1.PageOK = [this] { hide_when(logic_.PageOK()); };
  QorvWebForm1.PageCancel = [this] { hide_when(logic_.PageCancel()); };
}

frmWebPage &frmWebPage::instance() {
  thread_local frmWebPage form;
  return form;
}

void frmWebPage::design() {
  BorderStyle = forms::border_sizable;
  StartUpPosition = forms::start_default;
  Move(0, 0, 6885 + border_width(), 6600 + border_height());
  QorvWebForm1.Move(360, 240, 3495, 2535);
  place_in_tab_order(QorvWebForm1, 0);
}

void frmWebPage::Form_Load() {
  logic_.Load();
  put_Caption(library_text(1059));
}

void frmWebPage::Show() {
  // A scripted answer may already have hidden the form when this returns, hence the test of
  // visibility that follows.
  Form::Show(forms::vb_modeless);
  // Where nobody can see the page it stays hidden, so that the caller's wait ends unanswered.
  if (get_Visible() && !forms::application_made()) Hide();
}

void frmWebPage::show_on_top() {
  TopMost = true;
  Show();
  QorvWebForm1.SetFocus();
}

void frmWebPage::Form_QueryUnload(int16_t &, int16_t unload_mode) {
  // The unload is not refused here, so the close box really unloads the form; the button becomes 0
  // first, which a waiting caller reads as Cancel.
  if (unload_mode == forms::unload_close_box) logic_.CloseBox();
}

void frmWebPage::press_answer(int32_t button) {
  // A scripted answer acts as the page's own buttons do.
  if (button == 1 && QorvWebForm1.PageOK) QorvWebForm1.PageOK();
  else if (button == 0 && QorvWebForm1.PageCancel) QorvWebForm1.PageCancel();
}

void frmWebPage::hide_when(bool hides) {
  if (hides) Hide();
}

void frmWebPage::SetElementValue(const std::string &name, const std::string &text) {
  QorvWebForm1.SetElementValue(name, text);
}

void frmWebPage::GetContentSize(int32_t &width, int32_t &height) { QorvWebForm1.GetContentSize(width, height); }

void frmWebPage::size_page(const Extent &page, const Extent &window) {
  // The control keeps its position here; fit_page later moves it to the client area's origin.
  QorvWebForm1.Move(QorvWebForm1.get_Left(), QorvWebForm1.get_Top(), page.width, page.height);
  Move(get_Left(), get_Top(), window.width, window.height);
}

void frmWebPage::fit_page() { QorvWebForm1.Move(get_ScaleLeft(), get_ScaleTop(), get_ScaleWidth(), get_ScaleHeight()); }

}  // namespace templatelib
