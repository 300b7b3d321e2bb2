/*
 * Writes the file types as one set of changes to the machine settings, and removes them key by key
 * through the registry functions, where a failure is remembered but does not stop the rest.
 */
#include "file_types.h"

#include <string>

#include "com/hresult.h"
#include "registry_functions.h"
#include "settings/settings.h"

namespace exprit {
namespace {

const std::string classes = "Software\\Classes\\";

}  // namespace

int32_t RegisterFileTypes() {
  settings::Changes changes;
  for (const char *extension : kDocumentExtensions) changes.set_value(classes + extension, "@", kDocumentProgId);
  changes.set_binary(classes + kDocumentProgId, "EditFlags", {0x00, 0x00, 0x01, 0x00});
  return settings::apply(settings::Scope::machine, changes) == settings::Status::ok ? 0 : com::E_FAIL;
}

int32_t UnregisterFileTypes() {
  int32_t status = 0;
  for (const char *extension : kDocumentExtensions) {
    uint8_t named[256] = {};
    // One byte less than the zeroed buffer is offered, so the text stays terminated.
    int32_t count = ReadRegistryValue(RegistryRoot::classes_root, extension, "", named, sizeof named - 1);
    // An extension with no value, or one naming another class, is left alone and is not a failure.
    if (count == 0 || std::string(reinterpret_cast<const char *>(named)) != kDocumentProgId) continue;
    if (DeleteRegistryTree(RegistryRoot::classes_root, extension, 1) != 0) status = com::E_FAIL;
  }
  if (DeleteRegistryTree(RegistryRoot::classes_root, kDocumentProgId, 1) != 0) status = com::E_FAIL;
  if (DeleteRegistryTree(RegistryRoot::classes_root, std::string("CLSID\\") + kDocumentClsid, 0) != 0) {
    status = com::E_FAIL;
  }
  return status;
}

}  // namespace exprit
