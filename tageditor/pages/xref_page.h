// The X-Ref page: every place the sheet's tag is used, one row per cross reference of the tag
// (all elements of an array tag), one column per field of the cross-reference table. Read-only;
// filled once, when the page's window is made.
#pragma once

#include <cstdint>

#include "pages/CQVTagPage.h"

namespace tageditor {

inline constexpr int32_t xref_template = 223;
inline constexpr int32_t id_xref_grid = 1059;

class CXrefPage final : public CQVTagPage {
 public:
  explicit CXrefPage(forms::PropertySheet &sheet);

  bool OnInitDialog() override;
  bool OnSetActive() override;
};

}  // namespace tageditor
