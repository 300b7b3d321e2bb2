// Reads arbitrary bytes as a database of templates being imported: every ClassDefinitions row is
// read as a template through the file's own connection, as the import dialog reads them. Nothing
// may crash; a file, row or column that does not read is an error of the database layer or of
// the conversions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "model/AOObjectServer.h"
#include "temp_dir.h"

namespace {

templatelib::AOObjectServer &server() {
  static const com::Ptr<templatelib::AOObjectServer> made = [] {
    // The classes as the build registered them.
    ::setenv("QV_SETTINGS_DIR", QV_BUILD_SETTINGS_DIR, 0);
    return com::make<templatelib::AOObjectServer>();
  }();
  return *made;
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
    std::optional<ado::Connection> connection{ado::Connection()};
    connection->Open(file, ado::adModeRead);
    ado::Recordset rows;
    rows.Open("SELECT * FROM ClassDefinitions", *connection, ado::adOpenStatic);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      try {
        server().LoadAOObject("", rows, connection);
      } catch (const com::Error &) {
      }
    }
  } catch (const com::Error &) {
  }
  return 0;
}
