// The display's dialogs for the prompt service.
#pragma once

namespace forms::qt {

// Installs the dialogs as the prompt service's provider, or removes them.
void install_dialogs(bool install);

}  // namespace forms::qt
