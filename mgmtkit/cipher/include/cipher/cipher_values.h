// The cipher's keys and tables, which an installation keeps in the machine settings (key
// SOFTWARE\Haldrex\Quorvane\QvAdmin\Cipher: the strings AdminKey, SecurityKey, VerificationKey
// and NameKey, the binaries Lengths and Material), never in the code.
#pragma once

#include <optional>
#include <string>

#include "cipher/text_cipher.h"

namespace mgmtkit {

struct CipherKeys {
  std::string admin;         // line 1 of admin.dat
  std::string security;      // line 2 of admin.dat
  std::string verification;  // line 3 of admin.dat
  std::string name;          // the name lines of operator.dat
};

struct CipherValues {
  CipherKeys keys;
  CipherTables tables;
};

inline constexpr const char *cipher_settings_key = "SOFTWARE\\Haldrex\\Quorvane\\QvAdmin\\Cipher";

// Reads and checks the values: the keys of 7, 6, 9 and 9 characters, 16 lengths of 1 to 255
// that keep to the table rule, 627 bytes of material. Nothing when one is missing or wrong,
// with a description that names it in error.
std::optional<CipherValues> LoadCipherValues(std::string &error);

}  // namespace mgmtkit
