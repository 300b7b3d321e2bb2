// The user's date and time separators and date order, read once per process from the user
// settings key "Control Panel\International".
#include <cstdio>
#include <optional>
#include <string>

#include "settings/settings.h"
#include "time_helpers.h"

namespace {

// Kept for the process after the first read that succeeds; unguarded, as the library is
// called from one thread.
struct IntlSettings {
  bool read = false;
  char time_separator = '\0';
  char date_separator = '\0';
  int32_t date_order = 0;
};
IntlSettings g_intl;

// The first character of a value; an absent or empty value cannot be read.
std::optional<char> first_character(const settings::Key &key, const char *name) {
  std::optional<std::string> value = key.value(name);
  if (!value || value->empty()) return std::nullopt;
  return value->front();
}

bool read_intl_settings() {
  settings::Key key;
  settings::Status status = settings::open_key(settings::Scope::user, "Control Panel\\International", key);
  if (status == settings::Status::unreadable) {
    std::fputs("\n REGTRY: RegOpenKey error\n", stdout);
    return false;
  }
  // Without any settings every value takes its default, as an unreadable value would.
  g_intl.date_separator = first_character(key, "sDate").value_or('-');
  g_intl.time_separator = first_character(key, "sTime").value_or(':');
  std::optional<char> order = first_character(key, "iDate");
  g_intl.date_order = order ? static_cast<unsigned char>(*order) % 4 : 0;
  g_intl.read = true;
  return true;
}

}  // namespace

extern "C" int32_t intl_settings(char *separators) {
  if (!g_intl.read) read_intl_settings();
  if (separators != nullptr) {
    separators[0] = g_intl.time_separator;
    separators[1] = g_intl.date_separator;
  }
  return g_intl.date_order;
}
