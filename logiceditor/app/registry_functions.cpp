/*
 * Carries registry-style calls over to the settings store. A root and subkey become a scope and a
 * path, and an empty value name becomes "@", before the store is asked. Reads open a key and turn
 * its typed value into bytes; writes and deletions fill a settings::Changes and hand it over
 * through applied(). Nothing is kept between calls.
 */
#include "registry_functions.h"

#include <cstring>

#include "com/hresult.h"
#include "settings/settings.h"

namespace exprit {
namespace {

// Both limits are inclusive. A string's data counts its terminating zero, so 599 characters make
// 600 bytes and still pass, while 600 characters do not.
constexpr size_t kMaxEnumName = 400, kMaxEnumData = 600;
constexpr uint32_t kDwordType = 4;

// The classes root and the local machine share the machine scope; only path_of tells them apart.
settings::Scope scope_of(RegistryRoot root) {
  return root == RegistryRoot::current_user ? settings::Scope::user : settings::Scope::machine;
}

std::string path_of(RegistryRoot root, const std::string &subkey) {
  if (root != RegistryRoot::classes_root) return subkey;
  // ".prg" becomes "Software\Classes\.prg". The empty subkey is handled apart so that the path
  // does not end in a backslash.
  return subkey.empty() ? "Software\\Classes" : "Software\\Classes\\" + subkey;
}

std::string stored_name(const std::string &name) { return name.empty() ? "@" : name; }

// The number 0x01020304 gives the bytes 04 03 02 01. An empty string still gives one byte, its
// terminating zero, so a reader can tell it from the count 0 of a missing value.
std::vector<uint8_t> bytes_of(const settings::Value &value) {
  switch (value.type) {
    case settings::ValueType::dword:
      return {static_cast<uint8_t>(value.number), static_cast<uint8_t>(value.number >> 8),
              static_cast<uint8_t>(value.number >> 16), static_cast<uint8_t>(value.number >> 24)};
    case settings::ValueType::binary:
    case settings::ValueType::raw:
      return value.bytes;
    case settings::ValueType::string:
      break;
  }
  std::vector<uint8_t> text(value.text.begin(), value.text.end());
  text.push_back(0);
  return text;
}

// Folds every store status other than ok into E_FAIL, so callers learn that a change failed but
// not why.
int32_t applied(RegistryRoot root, const settings::Changes &changes) {
  return settings::apply(scope_of(root), changes) == settings::Status::ok ? 0 : com::E_FAIL;
}

}  // namespace

int32_t ReadRegistryValue(RegistryRoot root, const std::string &subkey, const std::string &name, uint8_t *buffer,
                          int32_t size) {
  settings::Key key;
  if (settings::open_key(scope_of(root), path_of(root, subkey), key) != settings::Status::ok) return 0;
  std::optional<settings::Value> value = key.typed_value(stored_name(name));
  if (!value) return 0;
  std::vector<uint8_t> bytes = bytes_of(*value);
  // The sign is tested before the cast, since a negative size would turn into a huge size_t and
  // let the copy through.
  if (buffer == nullptr || size < 0 || bytes.size() > static_cast<size_t>(size)) return 0;
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  return static_cast<int32_t>(bytes.size());
}

int32_t WriteRegistryDword(RegistryRoot root, const std::string &subkey, const std::string &name,
                           const uint8_t *data, int32_t count) {
  // Null data is accepted with a count of 0, which stores a value without bytes.
  if (count < 0 || (count > 0 && data == nullptr)) return com::E_FAIL;
  settings::Changes changes;
  changes.set_raw(path_of(root, subkey), stored_name(name), kDwordType, std::vector<uint8_t>(data, data + count));
  return applied(root, changes);
}

int32_t WriteRegistryString(RegistryRoot root, const std::string &subkey, const std::string &name,
                            const std::string &text) {
  settings::Changes changes;
  changes.set_value(path_of(root, subkey), stored_name(name), text);
  return applied(root, changes);
}

int32_t DeleteRegistryTree(RegistryRoot root, const std::string &path, int32_t flag) {
  std::vector<std::string> children;
  settings::subkeys(scope_of(root), path_of(root, path), children);
  // The subkeys go first, each by the same function. The list of names was complete before the
  // first deletion, so removing keys does not disturb the loop.
  for (const std::string &child : children) DeleteRegistryTree(root, path + "\\" + child, flag);
  // With flag 0, "Editor" itself stays while "Editor\Views" is removed. The search starts at
  // position 1, so a leading backslash does not count as a division between parts.
  if (flag == 0 && path.find('\\', 1) == std::string::npos) return 0;
  settings::Changes changes;
  changes.remove_key(path_of(root, path));
  return applied(root, changes);
}

int32_t EnumRegistryEntries(RegistryRoot root, const std::string &subkey, std::vector<std::string> &names,
                            std::vector<std::vector<uint8_t>> *data, int32_t flag) {
  names.clear();
  if (data != nullptr) data->clear();
  if (flag == 0) {
    std::vector<std::string> children;
    settings::subkeys(scope_of(root), path_of(root, subkey), children);
    for (std::string &child : children) {
      if (child.size() <= kMaxEnumName) names.push_back(std::move(child));
    }
    return static_cast<int32_t>(names.size());
  }
  settings::Key key;
  if (settings::open_key(scope_of(root), path_of(root, subkey), key) != settings::Status::ok) return 0;
  for (const std::string &stored : key.names()) {
    std::string name = stored == "@" ? "" : stored;
    std::vector<uint8_t> bytes = bytes_of(*key.typed_value(stored));
    // The data limit applies only when the caller asks for data. Skipping the entry before either
    // push keeps names and data the same length, index by index.
    if (name.size() > kMaxEnumName || (data != nullptr && bytes.size() > kMaxEnumData)) continue;
    names.push_back(name);
    if (data != nullptr) data->push_back(std::move(bytes));
  }
  return static_cast<int32_t>(names.size());
}

}  // namespace exprit
