// The editor's registry helpers over the settings store: the classes root is the machine scope's
// Software\Classes, the local machine the machine scope, the current user the user scope.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exprit {

enum class RegistryRoot { classes_root, local_machine, current_user };

// The bytes of the value, whatever its type (a string with its terminating zero, a number as
// four bytes, low first), into buffer; their count. 0 when the key or value is missing or the
// bytes do not fit (nothing is copied then).
int32_t ReadRegistryValue(RegistryRoot root, const std::string &subkey, const std::string &name, uint8_t *buffer,
                          int32_t size);
// Writes the bytes with the registry type 4 whatever their count; 0 or E_FAIL.
int32_t WriteRegistryDword(RegistryRoot root, const std::string &subkey, const std::string &name,
                           const uint8_t *data, int32_t count);
// A string value; 0 or E_FAIL. The empty name is the key's default value.
int32_t WriteRegistryString(RegistryRoot root, const std::string &subkey, const std::string &name,
                            const std::string &text);
// Deletes the subkeys of path and, when flag is set or path has more than one part, the key
// itself; 0 when done or nothing was there, else E_FAIL.
int32_t DeleteRegistryTree(RegistryRoot root, const std::string &path, int32_t flag);
// Flag 0: the names of the subkeys; flag 1: the names of the values (and their bytes into data,
// when given). A name over 400 characters or data over 600 bytes is left out rather than cut.
// The count.
int32_t EnumRegistryEntries(RegistryRoot root, const std::string &subkey, std::vector<std::string> &names,
                            std::vector<std::vector<uint8_t>> *data, int32_t flag);

}  // namespace exprit
