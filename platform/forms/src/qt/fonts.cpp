// Fonts by name, size in points and weight; a face the system lacks gives way to its nearest.
#include "fonts.h"

namespace forms::qt {

QFont font_of(const Font &font) {
  QFont shown(QString::fromStdString(font.Name));
  shown.setPointSizeF(font.Size);
  shown.setBold(font.Bold);
  return shown;
}

}  // namespace forms::qt
