// What the paste of a deep copy asks the user through the server's two dialogs, each shown
// modally with the default pointer while it waits, the hourglass coming back after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "com/variant.h"
#include "interfaces/string_processing.h"
#include "writes/tag_error_dialog.h"

namespace cdbserver {

// Text 1005: whether the user wants to correct the refused value of a field.
inline constexpr int32_t invalid_value_question = 1005;

// frmFieldError with the field's name and its proposed value: the text the user left there with
// OK, nothing after Cancel.
std::optional<std::string> AskFieldValue(const std::string &field_name, const std::string &value);
// frmTagError filled with the pairs of a tag conflict: the button that answered it.
int16_t AskTagWrite(const com::Variant &pairs);
// The pairs of the detail of a tag conflict (error 535), each difference one pair: the items of
// TagDiff (whose "=" the tag write turned into TAB) in its place, beside FldName, FldValue and the
// rest.
com::Variant TagConflictPairs(qv::IStringProcessing &strings, const std::string &detail);

}  // namespace cdbserver
