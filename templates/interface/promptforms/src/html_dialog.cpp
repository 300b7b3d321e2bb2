/*
 * Carries one variable prompt from the loaded page to the checked answers. Loading sizes the
 * window and writes the initial values; OK reads every element into a new answer array and then
 * checks that array. Cancel records only the button, so the answers of an earlier OK remain.
 */
#include "promptforms/html_dialog.h"

#include "com/array.h"
#include "com/basic.h"
#include "com/prompt.h"

namespace templatelib {
namespace {

constexpr int32_t margin = 100;

}  // namespace

HTMLDialog::HTMLDialog(HTMLDialogSurface &surface)
    : surface_(surface), answer_array_(com::Array(com::VarType::Variant, {{0, 0}})) {}

void HTMLDialog::PageLoaded() {
  SizeToContent();
  variables_.write_initial_values(surface_);
}

void HTMLDialog::SizeToContent() {
  int32_t width = 0, height = 0;
  surface_.GetContentSize(width, height);
  const Extent page = page_twips(width, height, surface_.screen_metrics());
  const Extent frame = surface_.frame_size();
  const Extent cancel = surface_.button_size(0), ok = surface_.button_size(1);
  DialogLayout layout;
  layout.page = {0, 0, page.width, page.height};
  // With a 7000 by 7000 page and buttons of 975 by 375, Cancel stands at 6025, 7100 and OK at 6025
  // - 975 - 100 = 4950; the client area is 7475 high.
  layout.cancel = {page.width - cancel.width, page.height + margin, cancel.width, cancel.height};
  layout.ok = {layout.cancel.left - ok.width - margin, layout.cancel.top, ok.width, ok.height};
  layout.window = {page.width + frame.width, page.height + cancel.height + frame.height + margin};
  surface_.place(layout);
}

void HTMLDialog::ReadAnswers() {
  const int32_t n = variables_.count();
  // Row 0 and column 0 stay unused, so even without variables the result is a 2-D array.
  com::Array answers(com::VarType::Variant, {{0, 2}, {0, n}});
  for (int32_t i = 1; i <= n; ++i) {
    const std::string name = variables_.name(i);
    answers.set({1, i}, com::Variant(name));
    com::Ptr<qv::ITemplatePresentation> asked = variables_.presentation(i);
    std::string text = surface_.GetElementValue(element_prefix + name);
    // Anything but "TRUE", an empty text included, counts as unchecked.
    if (asked->get_Kind() == check_box_kind) text = variables_.check_box_answer(*asked, com::UCase(text) == "TRUE");
    answers.set({2, i}, com::Variant(std::move(text)));
  }
  answer_array_ = com::Variant(std::move(answers));
}

bool HTMLDialog::Validate() {
  for (int32_t i = 1; i <= variables_.count(); ++i) {
    // The answers must have been read for the current variables first: the array made by the
    // constructor has one dimension only.
    std::string answer = com::CStr(answer_array_.array().get({2, i}));
    std::string message;
    if (variables_.presentation(i)->CheckAnswer(std::string(answer), message)) continue;
    com::prompt::msgbox(com::CStr(answer_array_.array().get({1, i})) + " " + message + " (" + answer + ")",
                        com::prompt::ok_only | com::prompt::icon_exclamation);
    return false;
  }
  return true;
}

bool HTMLDialog::OK() {
  // This stays 1 even when the check refuses an answer; the returned value tells whether the
  // prompt is over.
  button_pushed_ = 1;
  ReadAnswers();
  return Validate();
}

bool HTMLDialog::Cancel() {
  button_pushed_ = 0;
  return true;
}

}  // namespace templatelib
