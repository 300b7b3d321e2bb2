// Texts of the models are Windows-1252 bytes; Qt's are Unicode. The views convert here.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace forms::qt {

QString from_1252(std::string_view bytes);
// Characters outside the code page become '?', as the system's conversion does.
std::string to_1252(const QString &text);

}  // namespace forms::qt
