/*
 * Answers a yes/no question from one machine-wide setting: the key is opened, the value read and
 * its text tested, and a failure at any of these steps gives false.
 */
#include "menu_cache_setting.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "com/basic.h"
#include "settings/settings.h"

namespace qorvtree {
namespace {

bool is_one(std::string_view text) {
  std::string number = com::Trim(text.substr(0, text.find('\0')));
  bool negative = false;
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
    negative = number.front() == '-';
    number.erase(0, 1);
  }
  if (number.empty() || !std::ranges::all_of(number, [](unsigned char c) { return std::isdigit(c) != 0; })) {
    return false;
  }
  // Skipping leading zeros lets "+001" pass as "1", while "000" has nothing left and fails.
  // Comparing text also means a very long digit string cannot overflow.
  size_t first = number.find_first_not_of('0');
  return !negative && first != std::string::npos && number.substr(first) == "1";
}

}  // namespace

bool menu_cache_disabled(std::string_view key) {
  settings::Key found;
  if (settings::open_key(settings::Scope::machine, key, found) != settings::Status::ok) return false;
  std::optional<settings::Value> value = found.typed_value("DisableMenuCache");
  return value && value->type == settings::ValueType::string && is_one(value->text);
}

}  // namespace qorvtree
