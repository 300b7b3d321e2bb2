// The stand-alone window of the editor: the toolbar of resource 128 and the caption
// "<document title> - Math and Logic".
#pragma once

#include <string>

#include "CMLFrame.h"

namespace exprit {

class CMLSAFrame : public CMLFrame {
 public:
  CMLSAFrame();
  void SetDocumentTitle(const std::string &title);
};

// The program's name as the document template gives it (the first part of string 128).
std::string ApplicationTitle();

}  // namespace exprit
