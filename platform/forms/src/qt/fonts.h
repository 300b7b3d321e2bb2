// A control's font as Qt's.
#pragma once

#include <QFont>

#include "forms/control.h"

namespace forms::qt {

QFont font_of(const Font &font);

}  // namespace forms::qt
