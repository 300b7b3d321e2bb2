/*
 * Turns Qt's key numbers and modifier flags into the numbers the models take. Letters and digits
 * pass unchanged, since Qt numbers them as their upper-case characters. Function keys are shifted
 * as a range, and a switch maps the rest.
 */
#include "key_codes.h"

namespace forms::qt {

int16_t windows_key_code(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return static_cast<int16_t>(key);
  // F5 lies 4 past F1 and gives 116.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<int16_t>(112 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

int16_t shift_state(Qt::KeyboardModifiers modifiers) {
  // The bits add up: Shift with Ctrl gives 3.
  return static_cast<int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                              (modifiers & Qt::AltModifier ? 4 : 0));
}

}  // namespace forms::qt
