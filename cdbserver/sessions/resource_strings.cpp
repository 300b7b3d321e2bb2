/*
 * Gets the object that holds the localized texts and reads texts from it by id. The object for the
 * user's locale is tried before the general one, and the user sees a box before the error when
 * neither can be created.
 */
#include "sessions/resource_strings.h"

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "com/prompt.h"
#include "localization/localization_functions.h"

namespace cdbserver {

namespace {

constexpr const char *store_progid = "Lumitext.Default";

}  // namespace

com::Variant CreateResourceStrings(const std::string &source) {
  try {
    return com::CreateObject(std::string(store_progid) + localization::UserLocaleHex());
  } catch (const com::Error &) {
  }
  try {
    return com::CreateObject(store_progid);
  } catch (const com::Error &) {
  }
  std::string description = std::string("Error creating object ") + store_progid;
  com::prompt::msgbox(source + " - " + description, com::prompt::ok_only | com::prompt::icon_exclamation);
  throw com::Error(store_error_number, source, std::move(description));
}

// An error from the object passes through to the caller here; TakeResourceStrings is what absorbs
// it.
std::string ResourceString(const com::Variant &store, int16_t id) {
  return com::CStr(com::call(store, "getresourcestring", id));
}

void TakeResourceStrings(const com::Variant &store, std::initializer_list<std::pair<int16_t, std::string *>> captions) {
  try {
    // The error leaves before the assignment, so the failing caption keeps its text.
    for (const auto &[id, caption] : captions) *caption = ResourceString(store, id);
  } catch (const com::Error &) {
  }
}

}  // namespace cdbserver
