/*
 * Gives the shared frame the host window's toolbar and a caption ending in the domain's text, the
 * shared one for any domain but 1.
 */
#include "CMLIPFrame.h"

#include "exprit_strings.h"
#include "frame_toolbars.h"

namespace exprit {

CMLIPFrame::CMLIPFrame() : CMLFrame("CMLIPFrame", PlugInToolbar()) {}

void CMLIPFrame::SetDocumentTitle(const std::string &title, uint8_t domain) {
  put_Caption(title + ExpritString(domain == 1 ? strings::user_domain_caption : strings::shared_domain_caption));
}

}  // namespace exprit
