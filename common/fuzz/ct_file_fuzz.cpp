// Reads an arbitrary file as a run-time table file through every reading routine, then opens it
// for update and writes it back: no step may crash, read out of bounds or allocate without bound.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ct_file.h"
#include "temp_dir.h"

namespace {

// The input is written to a private directory, which the tables are then opened in.
const std::string& input_path() {
  static const TempDir scratch;
  static const std::string path = scratch / "input.ct";
  return path;
}

void write_input(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(input_path().c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

// Buffers sized from the selected entry, for entries small enough to be worth reading.
constexpr uint32_t kMaxBuffer = 1 << 16;

void read_selected(CT_FILE& ct, const std::string& key) {
  std::vector<unsigned char> buffer;
  if (ct.table.header_length <= kMaxBuffer) {
    buffer.resize(ct.table.header_length + 1);
    ct_read_table_header(&ct, buffer.data());
  }
  if (ct.table.record_length <= kMaxBuffer) {
    buffer.resize(static_cast<size_t>(ct.table.record_length) * 2 + 1);
    // The first record, the last and the one past it, as far as they are 32-bit indexes.
    const int64_t last = static_cast<int64_t>(ct.table.record_count) - 1;
    for (int64_t index : {int64_t{0}, last, last + 1}) {
      if (index >= INT32_MIN && index <= INT32_MAX)
        ct_read_record(&ct, buffer.data(), static_cast<int32_t>(index));
    }
    ct_read_records(&ct, buffer.data(), 0, 2);
  }
  unsigned char record[CT_OBJECT_RECORD_LENGTH];
  ct_find_name(&ct, key.c_str(), record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  write_input(data, size);
  const std::string key(reinterpret_cast<const char*>(data), size < 12 ? size : 12);
  CT_FILE ct{};
  if (ct_open(&ct, nullptr, input_path().c_str()) == 0) {
    for (int32_t i = 0; i < 16 && static_cast<uint32_t>(i) < ct.table_count; ++i) {
      if (ct_select_table(&ct, i) == 0) read_selected(ct, key);
    }
    const uint16_t type = size > 0 ? data[0] : 0;
    ct_select_match(&ct, key.c_str(), &type, 2);
    int32_t total = 0;
    ct_total_records(&ct, &total);
    std::vector<unsigned char> span(CT_OBJECT_RECORD_LENGTH * 4);
    ct_read_object_span(&ct, span.data(), 1, 4);
    if (ct_close(&ct) != 0) std::abort();
  }
  if (ct_open_update(&ct, nullptr, input_path().c_str()) == 0) {
    for (int32_t i = 0; i < 4 && static_cast<uint32_t>(i) < ct.table_count; ++i) {
      if (ct_select_table(&ct, i) == 0) read_selected(ct, key);
    }
    // A file taken for update was checked whole, so writing it back must succeed.
    if (ct_close(&ct) != 0) std::abort();
  }
  return 0;
}
