// User controls.
#include "forms/user_control.h"

namespace forms {

// Equal sizes return early, so Resize fires only for a real change, after the move has been made.
void UserControl::user_resize(int32_t width, int32_t height) {
  if (width == get_Width() && height == get_Height()) return;
  Move(get_Left(), get_Top(), width, height);
  fire(Resize);
}

void UserControl::user_shown(bool shown) { fire(shown ? Show : Hide); }

}  // namespace forms
