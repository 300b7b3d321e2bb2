// The web form control of the property page form: it opens a page file, whose fields the form
// writes and whose answers it reads. A button named or with the id OK raises PageOK, one named
// Cancel PageCancel (in any letter case); other buttons, links and form submission do nothing.
#pragma once

#include <functional>
#include <string>

#include "com/variant.h"
#include "htmlcontrol/page_control.h"

namespace htmlcontrol {

class QorvWebForm : public PageControl {
 public:
  static constexpr const char *kind_name = "QorvHTMLControl.QorvWebForm";
  QorvWebForm(forms::Container &parent, std::string name);

  // Opens the page file at path (either separator; names found in any letter case) and raises
  // DocumentLoaded with path as given before the call returns. Raises 53 when the file cannot
  // be read and 5 when it is larger than the controls read; the page shown then stays.
  void OpenPage(std::string &path);

  // The valued fields whose names begin with prefix (letter case ignored), in page order, as an
  // array (0 To 2, 0 To n): row 1 the name without the prefix, row 2 the value; a radio group
  // is one column. (0 To 2, 0 To 0) when there is none.
  com::Variant GetAnswers(const std::string &prefix) const;

  std::function<void(const std::string &address)> DocumentLoaded;
  std::function<void()> PageOK;
  std::function<void()> PageCancel;

  void user_press(int32_t field) override;
};

}  // namespace htmlcontrol
