// Qt's keys as Windows key codes (letters 65-90, digits 48-57, F1-F12 112-123, Tab 9, Enter 13,
// Esc 27, arrows 37-40, Insert 45, Delete 46 ...) and its modifiers as Basic's shift state
// (1 Shift, 2 Ctrl, 4 Alt).
#pragma once

#include <QKeyEvent>
#include <cstdint>

namespace forms::qt {

// 0 for a key without a Windows code.
int16_t windows_key_code(int key);
int16_t shift_state(Qt::KeyboardModifiers modifiers);

}  // namespace forms::qt
