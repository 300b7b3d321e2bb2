#include "sessions/ErrorCodes.h"

#include <array>
#include <utility>

#include "com/error.h"
#include "sessions/resource_strings.h"

namespace cdbserver {
namespace {

constexpr const char *source = "ErrorCodes:SetErrorDescriptions";

// Slot i describes the number 512 + i; the table lives as long as the process.
std::array<std::string, last_error_number - first_error_number + 1> descriptions;

// The resource identifier of a number's text: 513 to 543 use the number + 564, 544 and 545
// use 1109 and 1110 (1108 is not used).
int16_t resource_id(int32_t number) {
  return static_cast<int16_t>(number <= 543 ? number + 564 : number + 565);
}

bool blank(const std::string &text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

void SetErrorDescriptions() {
  com::Variant store = CreateResourceStrings(source);
  for (int32_t number = 513; number <= 545; ++number) {
    try {
      descriptions[number - first_error_number] = ResourceString(store, resource_id(number));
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
