/*
 * Decides the kind of a field value from its type name, the type's key values and the value
 * itself. The tests run in a fixed order, and the type name is the answer when none applies.
 */
#include "objects/field_kinds.h"

#include "com/basic.h"
#include "objects/string_processing.h"
#include "tag_reference.h"
#include "space_trim.h"

namespace objects {
namespace {

bool names_tag(std::string_view value) {
  TAGREF ref{};
  tagref_clear(&ref);
  return !value.empty() && tagref_parse(&ref, std::string(value).c_str()) == TAGREF_OK;
}

bool among(std::string_view key_values, std::string_view value) {
  for (const std::string &token : split(key_values, ",")) {
    // Compares exactly, so letter case and blanks around a listed key count.
    if (token == value) return true;
  }
  return false;
}

}  // namespace

std::string value_kind(std::string_view type_name, std::string_view key_values, std::string_view value) {
  value = trimmed(value);
  if (type_name == "KEY") return "KEY";
  // Tested before the tag check, so a listed key that would also parse as a tag stays a KEY.
  if (type_name == "TAGKEY" && among(key_values, value)) return "KEY";
  if (type_name == "TAGNUM" && !value.empty() && com::IsNumeric(com::Variant(value))) return "NUMBER";
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (type_name == "TAGCHAR" && value.size() >= 2 && value.front() == '"' && value.back() == '"') return "CHARACTER";
  bool tag_typed = type_name == "TAG" || type_name == "TAGCHAR" || type_name == "TAGNUM" || type_name == "TAGKEY";
  if (tag_typed && names_tag(value)) return "TAG";
  return std::string(type_name);
}

}  // namespace objects
