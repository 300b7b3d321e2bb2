/*
 * Opens page files for the property page form, hands their named values back as an array, and
 * turns presses of two known buttons into events.
 */
#include "htmlcontrol/QorvWebForm.h"

#include "com/array.h"
#include "com/basic.h"
#include "htmlcontrol/page_reader.h"
#include "page_file.h"

namespace htmlcontrol {

QorvWebForm::QorvWebForm(forms::Container &parent, std::string name)
    : PageControl(parent, std::move(name), kind_name) {}

void QorvWebForm::OpenPage(std::string &path) {
  load(read_page(detail::read_page_file(path)));
  if (DocumentLoaded) DocumentLoaded(path);
}

com::Variant QorvWebForm::GetAnswers(const std::string &prefix) const {
  auto answers = page().answers(prefix);
  // Row 0 and column 0 are not filled: two answers give bounds 0 To 2 in both dimensions and fill
  // columns 1 and 2.
  com::Array array(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(answers.size())}});
  for (size_t index = 0; index < answers.size(); ++index) {
    auto column = static_cast<int32_t>(index + 1);
    array.set({1, column}, com::Variant(answers[index].first));
    array.set({2, column}, com::Variant(answers[index].second));
  }
  return com::Variant(std::move(array));
}

void QorvWebForm::user_press(int32_t field) {
  const Field &button = page().fields[field];
  // The id is asked too: with name go and id ok, the name alone would miss the button.
  auto named = [&](const char *action) {
    return com::UCase(button.name) == action || com::UCase(button.id) == action;
  };
  if (button.kind != FieldKind::button) return;
  if (named("OK")) {
    if (PageOK) PageOK();
  } else if (named("CANCEL")) {
    if (PageCancel) PageCancel();
  }
}

}  // namespace htmlcontrol
