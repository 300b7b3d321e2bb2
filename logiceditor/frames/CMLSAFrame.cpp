/*
 * Gives the shared frame the stand-alone toolbar and a caption ending in the program's name.
 */
#include "CMLSAFrame.h"

#include "exprit_strings.h"
#include "frame_toolbars.h"

namespace exprit {

std::string ApplicationTitle() {
  std::string text = ExpritString(strings::document_template);
  // Without a line break, find gives npos and the whole string is the title.
  return text.substr(0, text.find('\n'));
}

CMLSAFrame::CMLSAFrame() : CMLFrame("CMLSAFrame", StandAloneToolbar()) {}

void CMLSAFrame::SetDocumentTitle(const std::string &title) { put_Caption(title + " - " + ApplicationTitle()); }

}  // namespace exprit
