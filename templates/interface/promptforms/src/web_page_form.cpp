/*
 * Follows a property page from its opening to its answers. SetForm starts an unanswered prompt and
 * opens the page, DocumentLoaded sizes the form and writes the values, and the page's buttons or
 * the close box set the result. AnswerArray asks the control afresh at each call, so it belongs
 * before the unload.
 */
#include "promptforms/web_page_form.h"

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"

namespace templatelib {

WebPageForm::WebPageForm(WebPageSurface &surface) : surface_(surface) {}

void WebPageForm::SetForm(const com::Variant &variables, const std::string &page_path) {
  // Variables, path and button are set before the page opens, because the load can finish within
  // OpenPage and DocumentLoaded needs them.
  variables_.set(variables);
  page_path_ = page_path;
  button_pushed_ = -1;
  // OpenPage takes a reference it may write to; the copy keeps page_path_ as the caller gave it.
  std::string path = page_path;
  surface_.OpenPage(path);
}

void WebPageForm::DocumentLoaded(const std::string &address) {
  // Only the page asked for sizes the form; a page it leads to is still given the values.
  if (com::UCase(address) == com::UCase(page_path_)) {
    // Sizing the window can raise Resize, which must not fit the control before both sizes are
    // set; the flag holds it off until the explicit fit_page below.
    loading_ = true;
    SizeToPage();
    loading_ = false;
    surface_.fit_page();
    try {
      surface_.SetElementValue(std::string(element_prefix) + "AOSTATUS", "PROMPT");
    } catch (const com::Error &) {
      // An author's page need not have the status element.
    }
  }
  variables_.write_initial_values(surface_);
}

void WebPageForm::SizeToPage() {
  int32_t width = 0, height = 0;
  surface_.GetContentSize(width, height);
  const Extent page = page_twips(width, height, surface_.screen_metrics());
  const Extent frame = surface_.frame_size();
  surface_.size_page(page, Extent{page.width + frame.width, page.height + frame.height});
}

void WebPageForm::Resize() {
  if (!loading_) surface_.fit_page();
}

bool WebPageForm::PageOK() {
  button_pushed_ = 1;
  return true;
}

bool WebPageForm::PageCancel() {
  button_pushed_ = 0;
  return true;
}

com::Variant WebPageForm::AnswerArray(const std::string &prefix) {
  com::Variant answers = surface_.GetAnswers(prefix);
  com::Array &columns = answers.array();
  for (int32_t i = 1; i <= columns.ubound(2); ++i) {
    const int32_t column = variables_.find(com::CStr(columns.get({1, i})));
    // A field of the page that is no prompted variable keeps its raw value.
    if (column <= 0) continue;
    com::Ptr<qv::ITemplatePresentation> asked = variables_.presentation(column);
    const std::string value = com::UCase(com::CStr(columns.get({2, i})));
    // Only the two check box states are translated; any other text passes through as it is.
    if (asked->get_Kind() != check_box_kind || (value != "TRUE" && value != "FALSE")) continue;
    columns.set({2, i}, com::Variant(variables_.check_box_answer(*asked, value == "TRUE")));
  }
  return answers;
}

}  // namespace templatelib
