#include "sessions/ErrorCodes.h"

#include <array>
#include <utility>

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "com/prompt.h"
#include "localization/localization_functions.h"

namespace cdbserver {
namespace {

constexpr const char *store_progid = "Lumitext.Default";
constexpr const char *source = "ErrorCodes:SetErrorDescriptions";

// Slot i describes the number 512 + i; the table lives as long as the process.
std::array<std::string, last_error_number - first_error_number + 1> descriptions;

// The resource identifier of a number's text: 513 to 543 use the number + 564, 544 and 545
// use 1109 and 1110 (1108 is not used).
int16_t resource_id(int32_t number) {
  return static_cast<int16_t>(number <= 543 ? number + 564 : number + 565);
}

com::Variant create_store() {
  try {
    return com::CreateObject(std::string(store_progid) + localization::UserLocaleHex());
  } catch (const com::Error &) {
  }
  try {
    return com::CreateObject(store_progid);
  } catch (const com::Error &) {
  }
  std::string description = std::string("Error creating object ") + store_progid;
  com::prompt::msgbox(std::string(source) + " - " + description, com::prompt::ok_only | com::prompt::icon_exclamation);
  throw com::Error(store_error_number, source, std::move(description));
}

bool blank(const std::string &text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

void SetErrorDescriptions() {
  com::Variant store = create_store();
  for (int32_t number = 513; number <= 545; ++number) {
    try {
      descriptions[number - first_error_number] = com::CStr(com::call(store, "getresourcestring", resource_id(number)));
    } catch (const com::Error &) {
    }
  }
}

std::string ErrorDescription(int16_t number) {
  if (blank(descriptions[513 - first_error_number])) SetErrorDescriptions();
  if (number < first_error_number || number > last_error_number) com::raise(com::err::subscript);
  return descriptions[number - first_error_number];
}

}  // namespace cdbserver
