/*
 * Serves error descriptions from a table that each thread fills on demand. ErrorDescription has
 * SetErrorDescriptions load the table while slot 1 is blank, then uses the code less 1024 as the
 * slot. Slots 0 and 10 to 30 are never filled and give empty text.
 */
#include "templatelib/ao_errors.h"

#include <array>

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "com/prompt.h"
#include "localization/localization_functions.h"

namespace templatelib {
namespace {

constexpr int16_t first_code = 1024;
constexpr size_t slots = 31;
// Slots 1 to 9 take the resource strings from this identifier on.
constexpr int16_t first_resource = 1068;
constexpr size_t described_slots = 9;
constexpr const char *resource_class = "Lumitext.Default";

thread_local std::array<std::string, slots> descriptions;

bool blank(const std::string &text) { return text.find_first_not_of(' ') == std::string::npos; }

com::Variant create_resource_strings() {
  for (const std::string &progid : {resource_class + localization::UserLocaleHex(), std::string(resource_class)}) {
    try {
      return com::CreateObject(progid);
    } catch (const com::Error &) {
    }
  }
  return com::Variant();
}

}  // namespace

void SetErrorDescriptions() {
  com::Variant strings = create_resource_strings();
  // The throw comes before the first assignment, so earlier descriptions survive a failed reload.
  if (strings.is_empty()) {
    const std::string failure = std::string("Error creating object ") + resource_class;
    com::prompt::msgbox("ErrorCodes:SetErrorDescriptions - " + failure,
                        com::prompt::ok_only | com::prompt::icon_exclamation, "TemplateLib");
    throw com::Error(999, "ErrorCodes:SetErrorDescriptions", failure);
  }
  for (size_t slot = 1; slot <= described_slots; ++slot) {
    try {
      // Slot 1 reads string 1068 and slot 9 reads 1076. A string that fails leaves its slot as it
      // was.
      descriptions[slot] = com::CStr(com::call(strings, "getresourcestring", static_cast<int16_t>(first_resource + slot - 1)));
    } catch (const com::Error &) {
    }
  }
}

std::string ErrorDescription(int16_t &code) {
  // Loading precedes the range check, so a bad code can raise 999 before 9.
  if (blank(descriptions[1])) SetErrorDescriptions();
  int32_t slot = code - first_code;
  // -32768 gives -33792, below 16 bits: error 6. 1023 gives -1: error 9.
  if (slot < INT16_MIN) com::raise(com::err::overflow);
  if (slot < 0 || slot >= static_cast<int32_t>(slots)) com::raise(com::err::subscript);
  return descriptions[static_cast<size_t>(slot)];
}

}  // namespace templatelib
