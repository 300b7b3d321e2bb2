// The HTML form control of the prompt dialog: it shows a page handed to it as text, whose
// fields the dialog reads and writes. Buttons of its page do nothing; the dialog has its own.
#pragma once

#include <functional>
#include <string>

#include "htmlcontrol/page_control.h"

namespace htmlcontrol {

class QorvHTMLForm : public PageControl {
 public:
  static constexpr const char *kind_name = "QorvHTMLControl.QorvHTMLForm";
  QorvHTMLForm(forms::Container &parent, std::string name);

  // Shows the page; PageLoaded is raised before the call returns. Raises 5 for a page larger
  // than the controls read, and the page shown stays.
  void put_PageText(const std::string &page);

  std::function<void()> PageLoaded;
};

}  // namespace htmlcontrol
