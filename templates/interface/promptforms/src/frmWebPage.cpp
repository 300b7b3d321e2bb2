#include "promptforms/frmWebPage.h"

#include "com/prompt.h"
#include "page_fields.h"

namespace templatelib {

frmWebPage &frmWebPage::instance() {
  thread_local frmWebPage form;
  return form;
}

void frmWebPage::SetForm(const com::Variant &prompts, const std::string &page_path) {
  prompts_ = prompts;
  page_path_ = page_path;
  button_pushed_ = -1;
  fields_.clear();
}

void frmWebPage::Show() {
  visible_ = true;
  // The page's elements are its author's: the answer names those the page has.
  com::prompt::FormAnswer answer = com::prompt::form({"frmWebPage"});
  button_pushed_ = static_cast<int16_t>(answer.button);
  fields_ = std::move(answer.fields);
  visible_ = false;
}

com::Variant frmWebPage::AnswerArray(const std::string &prefix) const { return answers_of(fields_, prefix); }

void frmWebPage::Unload() {
  visible_ = false;
  fields_.clear();
}

}  // namespace templatelib
