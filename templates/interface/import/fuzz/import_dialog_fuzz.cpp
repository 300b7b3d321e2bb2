// Reads arbitrary bytes as the import dialog's source: the file is opened read-only and loaded
// into the dialog's tree, templates, child links, variables and pages, as an import does. Nothing
// may crash or loop without end; what does not read ends the loading.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ado/connection.h"
#include "com/error.h"
#include "frmImportObjects.h"
#include "model/AOObjectServer.h"
#include "temp_dir.h"

namespace {

const com::Ptr<templatelib::AOObjectServer> &server() {
  static const com::Ptr<templatelib::AOObjectServer> made = [] {
    // The classes and node classes as the build registered them.
    ::setenv("QV_SETTINGS_DIR", QV_BUILD_SETTINGS_DIR, 0);
    return com::make<templatelib::AOObjectServer>();
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  static TempDir dir;
  const std::string file = dir / "import.mdb";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(input), static_cast<std::streamsize>(size));
  }
  try {
    ado::Connection connection;
    connection.Open(file, ado::adModeRead);
    templatelib::frmImportObjects dialog;
    dialog.SetAOServer(server());
    dialog.LoadDatabase(connection, dir / "app");
    dialog.Unload();
  } catch (const com::Error &) {
  }
  return 0;
}
