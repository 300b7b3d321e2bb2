// The dialog templates of the editor's own pages: General (107), Logging (203), Scaling/
// Deadbanding (219) and X-Ref (223), each with the header controls at its top.
#pragma once

#include <cstdint>

namespace tageditor {

// Registers the templates (once), then answers id: for a page's base class initialiser.
int32_t page_template(int32_t id);

}  // namespace tageditor
