/*
 * Keeps a control's properties as pairs of name and text, with names matched in any case.
 * WriteProperty leaves out a value equal to its default, and ReadProperty answers the default for
 * a missing name, so both calls must be given the same default for a value to survive the round
 * trip.
 */
#include "com/basic.h"
#include "host/control_site.h"

namespace host {
namespace {

bool same_name(const std::string &a, const std::string &b) { return com::UCase(a) == com::UCase(b); }

// The default decides the type: the text "5" comes back as a Long 5 for a Long default, and stays
// text for a String or Empty one.
com::Variant converted(const std::string &text, const com::Variant &default_value) {
  const com::Variant stored(text);
  switch (default_value.type()) {
    case com::VarType::Boolean: return com::Variant(com::CBool(stored));
    case com::VarType::Integer: return com::Variant(com::CInt(stored));
    case com::VarType::Long: return com::Variant(com::CLng(stored));
    case com::VarType::Single: return com::Variant(com::CSng(stored));
    case com::VarType::Double: return com::Variant(com::CDbl(stored));
    case com::VarType::Byte: return com::Variant(com::CByte(stored));
    default: return stored;
  }
}

}  // namespace

com::Variant PropertyBag::ReadProperty(const std::string &name, const com::Variant &default_value) const {
  for (const auto &[stored, text] : entries_) {
    if (same_name(stored, name)) return converted(text, default_value);
  }
  return default_value;
}

void PropertyBag::WriteProperty(const std::string &name, const com::Variant &value,
                                const com::Variant &default_value) {
  std::string text = com::CStr(value);
  // The old entry goes even when the new value is the default; otherwise the outdated text would
  // be read back.
  std::erase_if(entries_, [&](const auto &entry) { return same_name(entry.first, name); });
  // As Basic compares them: 100 as a Long equals the default 100 written as an Integer.
  const bool is_default = !default_value.is_empty() && text == com::CStr(default_value);
  if (!is_default) entries_.emplace_back(name, std::move(text));
}

}  // namespace host
