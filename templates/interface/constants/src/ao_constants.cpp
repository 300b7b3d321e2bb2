/*
 * Maps template kinds to their folders, puts directories into their stored form, and finds the
 * installation directory and the blank instance database through the machine settings.
 * BlankInstanceDatabasePath joins a node class's property to the result of GetInstallDir and tests
 * the path on disk. Its two helpers turn com errors into false or empty text, so a failed lookup
 * leads to a fallback.
 */
#include "templatelib/ao_constants.h"

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "interfaces/node_class.h"
#include "interfaces/templatelib.h"
#include "interfaces/string_processing.h"
#include "settings/settings.h"

namespace templatelib {
namespace {

// A check that raises counts as a missing file, which sends the caller on to its next choice.
bool exists(qv::IFileRoutines &files, const std::string &path) {
  try {
    return files.FileExists(path);
  } catch (const com::Error &) {
    return false;
  }
}

std::string blank_database_property_of(qv::INodeClass &folder) {
  try {
    return folder.get_Properties()->get_Item(com::Variant(blank_database_property))->get_Value();
  } catch (const com::Error &) {
    return "";
  }
}

}  // namespace

const char *FolderOfKind(int32_t object_type) {
  switch (object_type) {
    case qv::AOQorvRecord: return record_objects_folder;
    case qv::AOQorvFile: return file_objects_folder;
    case qv::AOApplicationObject: return application_objects_folder;
    default: return nullptr;
  }
}

std::string DirectoryAsStored(std::string_view directory) {
  if (directory.starts_with('/')) return std::string(directory);
  return com::UCase(directory);
}

std::string GetInstallDir() {
  settings::Key key;
  if (settings::open_key(settings::Scope::machine, product_key, key) != settings::Status::ok) return "";
  std::optional<settings::Value> value = key.typed_value("InstallDir");
  if (!value || value->type != settings::ValueType::string) return "";
  // Without a NUL, find gives npos and substr keeps the whole text.
  return value->text.substr(0, value->text.find('\0'));
}

std::string BlankInstanceDatabasePath() {
  auto files = com::create<qv::IFileRoutines>("QorvLibrary.cFileRoutines");
  auto folder = com::create<qv::INodeClass>("QorvContextMenus.QorvNodeClass");
  folder->Load(qv::machine_hive, node_classes_key, instance_folder_class);

  std::string install = GetInstallDir();
  if (install.empty() || (install.back() != '\\' && install.back() != '/')) install += '/';
  std::string relative = blank_database_property_of(*folder);
  // A path written back in full after an earlier copy: every native absolute path begins with a
  // separator, which the relative form would drop.
  if (!relative.empty() && relative.front() == '/' && exists(*files, relative)) return relative;
  // Just one separator is dropped, because install already ends with one.
  if (!relative.empty() && (relative.front() == '\\' || relative.front() == '/')) relative.erase(0, 1);
  if (exists(*files, install + relative)) return install + relative;
  return relative;
}

// The tilde stands at places 1 and 28, so the 32 characters are 31 different ones.
std::string InvalidNameCharacters() { return "~!@#$%^&*()+={}[]|\\/;:<>,.?~` \"'"; }

}  // namespace templatelib
