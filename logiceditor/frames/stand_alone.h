// The editor started on its own: its class entries written again, the language data read once
// the directories are known, and the main window shown until the user closes it.
#pragma once

#include <cstdint>

#include "CMLApp.h"
#include "CMLCommandLineInfo.h"

namespace exprit {

// The language data and the colouring language made from it, each once: 0, or the failure's
// status after message 61451 told the user that validation is off.
int32_t LoadLanguageData(CMLApp &app);

// 0 once the window is closed; 1 when the class entries could not be written.
int RunStandAlone(CMLApp &app, const CMLCommandLineInfo &command);

}  // namespace exprit
