// The window the editor shows for the host: the toolbar of resource 4 and the document title
// with the domain in its caption.
#pragma once

#include <cstdint>
#include <string>

#include "CMLFrame.h"

namespace exprit {

class CMLIPFrame : public CMLFrame {
 public:
  CMLIPFrame();
  // domain: 0 SHARED, 1 USER.
  void SetDocumentTitle(const std::string &title, uint8_t domain);
};

}  // namespace exprit
