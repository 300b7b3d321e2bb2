// The key lists that outside clients ask for by key file, read from the file itself.
#include <cstdlib>
#include <fstream>

#include "qvfs/fs.h"
#include "sessions/cQorv6.h"
#include "sessions/key_list_text.h"

namespace cdbserver {

std::string cQorv6::RetrieveKeys(const std::string &key_file) {
  // A name with a separator or ".." would name a file outside the key directory.
  if (!IsKeyFileName(key_file)) return "";
  // Always the English key directory, and without QORV one at the root, whatever the session's
  // language and installation directory.
  const char *qorv = std::getenv("QORV");
  std::string native;
  if (!qvfs::to_native(std::string(qorv != nullptr ? qorv : "") + "\\Key\\EN\\" + key_file + ".key", native)) {
    return "";
  }
  std::ifstream file(native, std::ios::binary);
  if (!file) return "";
  std::string list = KeyListText(file);
  return file.bad() ? "" : list;
}

}  // namespace cdbserver
