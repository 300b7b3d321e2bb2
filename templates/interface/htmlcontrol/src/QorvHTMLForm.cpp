/*
 * Reads the given text into a document and shows it, and only then tells the listener it is
 * loaded.
 */
#include "htmlcontrol/QorvHTMLForm.h"

#include "htmlcontrol/page_reader.h"

namespace htmlcontrol {

QorvHTMLForm::QorvHTMLForm(forms::Container &parent, std::string name)
    : PageControl(parent, std::move(name), kind_name) {}

void QorvHTMLForm::put_PageText(const std::string &page) {
  load(read_page(page));
  if (PageLoaded) PageLoaded();
}

}  // namespace htmlcontrol
