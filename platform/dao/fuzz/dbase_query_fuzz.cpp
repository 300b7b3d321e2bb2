// Reads arbitrary bytes as a table of a dBASE IV directory through the engine's equals query and
// every field of the rows it finds. Nothing may crash; a damaged file answers an error.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "com/error.h"
#include "dao/dao.h"
#include "temp_dir.h"

namespace {

const TempDir &directory() {
  static const TempDir scratch;
  return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  std::ofstream(directory() / "ndisp.dbf", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(input), static_cast<std::streamsize>(size));
  try {
    auto database = dao::DBEngine::Instance().Workspaces(0).OpenDatabase(directory().path(), true, false, "dBASE IV;");
    auto rows = database->OpenEqualsQuery("NDISP", "DOMAIN", "SHARED");
    int steps = 0;
    if (!rows->Eof()) {
      for (rows->MoveFirst(); !rows->Eof() && steps < 2000; rows->MoveNext(), ++steps) {
        rows->Field("DOMAIN");
        rows->Field("DISPLAY");
      }
    }
    rows->Close();
    database->Close();
  } catch (const com::Error &) {
    // A file the engine cannot read is refused with an error.
  }
  return 0;
}
