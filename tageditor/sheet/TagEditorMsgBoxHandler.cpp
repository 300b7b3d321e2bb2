/*
 * Holds one process-wide text that each handler call overwrites, a null text as empty, so the last
 * message stays readable until the next call or a clear.
 */
#include "sheet/TagEditorMsgBoxHandler.h"

namespace tageditor {
namespace {

std::string &last_message() {
  static std::string text;
  return text;
}

}  // namespace

int32_t TagEditorMsgBoxHandler(const char * /*caption*/, const char *text, int32_t style) {
  last_message() = text != nullptr ? text : "";
  return (style & 1) != 0 ? 1 : 0;
}

const std::string &LastLibraryMessage() { return last_message(); }

void ClearLastLibraryMessage() { last_message().clear(); }

}  // namespace tageditor
