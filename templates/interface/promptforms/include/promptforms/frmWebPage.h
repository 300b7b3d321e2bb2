// frmWebPage, the form that shows a template's own HTML property page, as the instance services
// reach it: the prompts and the page path, a show without modality that the caller waits on,
// the button and the page's answers, and the unload. Until the form itself is built, showing it
// asks the prompt service's form question "frmWebPage", whose answer names the page's elements
// (AOHTML_<name>=value); where nothing answers, it is cancelled. One per thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "com/variant.h"

namespace templatelib {

class frmWebPage {
 public:
  static frmWebPage &instance();

  // The prompt array and the page file; the button is -1 until the user answers.
  void SetForm(const com::Variant &prompts, const std::string &page_path);
  const std::string &page_path() const { return page_path_; }
  void Show();
  bool get_Visible() const { return visible_; }
  // 1 after the page's OK, 0 after its Cancel or the close box, -1 before an answer.
  int16_t get_ButtonPushed() const { return button_pushed_; }
  // The page's elements whose names begin with prefix, (0 To 2, 0 To n): the name without the
  // prefix and the value.
  com::Variant AnswerArray(const std::string &prefix) const;
  void Unload();

 private:
  com::Variant prompts_;
  std::string page_path_;
  bool visible_ = false;
  int16_t button_pushed_ = -1;
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace templatelib
