/*
 * Turns the user's locale number into upper-case hex digits, so 1033 gives "409".
 */
#include <cstdio>

#include "localization/localization_functions.h"
#include "qvfs/user_locale.h"

namespace localization {

std::string UserLocaleHex() {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(qvfs::user_locale_id()));
  return text;
}

}  // namespace localization
