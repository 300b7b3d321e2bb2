/*
 * Keeps values in a plain list searched from the front, comparing names in upper case.
 */
#include "named_values.h"

#include "com/basic.h"

namespace plns {
namespace {

bool same_name(const std::string &a, const std::string &b) { return com::UCase(a) == com::UCase(b); }

}  // namespace

void NamedValues::set(const std::string &name, com::Variant value) {
  for (auto &entry : values_) {
    if (same_name(entry.first, name)) {
      // Replacing in place keeps one entry per name, with its first spelling and position.
      entry.second = std::move(value);
      return;
    }
  }
  values_.emplace_back(name, std::move(value));
}

com::Variant NamedValues::get(const std::string &name) const {
  for (const auto &entry : values_) {
    if (same_name(entry.first, name)) return entry.second;
  }
  // A value stored as Empty looks the same as a missing one here; has tells them apart.
  return {};
}

bool NamedValues::has(const std::string &name) const {
  for (const auto &entry : values_) {
    if (same_name(entry.first, name)) return true;
  }
  return false;
}

}  // namespace plns
