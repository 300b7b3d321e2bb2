// Reads arbitrary bytes as an application's domain table and as a domain's logic table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "domain_tables.h"
#include "path.h"
#include "temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TempDir dir;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  dir.write("ct/domain.ct", bytes);
  dir.write("ct/rxi.ct", bytes);
  char windows[512];
  if (path_stowmap_n(windows, sizeof windows, nullptr, dir.path().c_str()) == nullptr) return 0;
  std::vector<std::string> names;
  std::string error;
  mkrxl::read_domain_list(windows, names, error);
  int rows = 0;
  mkrxl::count_logic_rows(std::string(windows) + "\\ct", rows, error);
  return 0;
}
