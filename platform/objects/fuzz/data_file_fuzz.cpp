// Reads arbitrary bytes as a data file of a text-file data source (lines and quoted fields) and
// of a spreadsheet data source, and as the range and column texts of a spreadsheet data source.
// Nothing may crash: every value either reads or raises a com::Error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "com/error.h"
#include "objects/generated_values.h"
#include "objects/template_settings.h"
#include "temp_dir.h"

namespace {

void read_all(objects::GeneratedValues &values, const objects::ReplicationSettings &settings) {
  const std::string text = settings.text();
  try {
    for (int32_t n = 1; n <= 1000 && !values.end_of_data(text, n); ++n) (void)values.value(text, n);
    (void)values.value(text, 1);
  } catch (const com::Error &) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  static TempDir dir;
  const std::string bytes(reinterpret_cast<const char *>(input), size);
  dir.write("data", bytes);
  objects::GeneratedValues values;

  objects::ReplicationSettings text_file;
  text_file.kind = objects::ds_text_file;
  text_file.file_name = dir / "data";
  text_file.field_number = size > 0 ? input[0] % 5 : 0;
  text_file.begin_line = size > 1 ? input[1] % 3 : 0;
  text_file.delimiter = size > 2 && input[2] % 2 == 0 ? std::string(1, static_cast<char>(input[2])) : "";
  read_all(values, text_file);

  objects::ReplicationSettings spreadsheet;
  spreadsheet.kind = objects::ds_spreadsheet;
  spreadsheet.file_name = dir / "data";
  spreadsheet.range = bytes;
  spreadsheet.column = bytes.substr(0, 3);
  read_all(values, spreadsheet);
  return 0;
}
