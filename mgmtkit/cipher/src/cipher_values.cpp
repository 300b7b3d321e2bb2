/*
 * Reads the cipher's keys and tables from the machine settings and hands them over only when the
 * whole set passes. Each value must exist, have the expected type and have the exact size; the
 * lengths must also satisfy ValidLengthTable, as TextCipher requires of its tables.
 */
#include "cipher/cipher_values.h"

#include <algorithm>

#include "settings/settings.h"

namespace mgmtkit {
namespace {

// Compares the length exactly, so a longer text is refused, not cut. On failure text keeps its
// former content.
bool read_key(const settings::Key &key, const char *name, size_t length, std::string &text) {
  std::optional<settings::Value> value = key.typed_value(name);
  if (!value || value->type != settings::ValueType::string || value->text.size() != length) return false;
  text = value->text;
  return true;
}

template <size_t N>
bool read_table(const settings::Key &key, const char *name, std::array<uint8_t, N> &table) {
  std::optional<settings::Value> value = key.typed_value(name);
  // The size must be checked before the copy, which writes as many bytes as the value holds into
  // an array of N.
  if (!value || value->type != settings::ValueType::binary || value->bytes.size() != N) return false;
  std::copy(value->bytes.begin(), value->bytes.end(), table.begin());
  return true;
}

}  // namespace

std::optional<CipherValues> LoadCipherValues(std::string &error) {
  settings::Key key;
  if (settings::open_key(settings::Scope::machine, cipher_settings_key, key) != settings::Status::ok) {
    error = std::string("The cipher settings ") + cipher_settings_key + " are missing";
    return std::nullopt;
  }
  CipherValues values;
  // The chain below stops at the first value that fails, so the error names that one even if later
  // ones are wrong too.
  const char *wrong = nullptr;
  if (!read_key(key, "AdminKey", 7, values.keys.admin)) {
    wrong = "AdminKey";
  } else if (!read_key(key, "SecurityKey", 6, values.keys.security)) {
    wrong = "SecurityKey";
  } else if (!read_key(key, "VerificationKey", 9, values.keys.verification)) {
    wrong = "VerificationKey";
  } else if (!read_key(key, "NameKey", 9, values.keys.name)) {
    wrong = "NameKey";
  } else if (!read_table(key, "Lengths", values.tables.lengths) || !ValidLengthTable(values.tables.lengths)) {
    wrong = "Lengths";
  } else if (!read_table(key, "Material", values.tables.material)) {
    wrong = "Material";
  }
  if (wrong != nullptr) {
    error = std::string("The cipher value ") + wrong + " of " + cipher_settings_key + " is missing or wrong";
    return std::nullopt;
  }
  return values;
}

}  // namespace mgmtkit
