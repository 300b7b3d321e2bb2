// The table library's message boxes: never shown by the editor, each message kept for the
// pages' own error reports.
#pragma once

#include <cstdint>
#include <string>

namespace tageditor {

// Keeps text as the last library message; answers 1 (Cancel) for an OK/Cancel question (bit 0
// of style), else 0.
int32_t TagEditorMsgBoxHandler(const char *caption, const char *text, int32_t style);

const std::string &LastLibraryMessage();
void ClearLastLibraryMessage();

}  // namespace tageditor
