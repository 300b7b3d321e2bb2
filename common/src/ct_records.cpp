// Reading the selected table of a .ct file: its header bytes and records, and the object-table
// routines that walk all tables (find a tag by its reference text, count, read a span).
#include <algorithm>
#include <cstring>

#include "ct_state.h"

namespace {

// A table is selected on an open handle.
int32_t check_selected(CT_FILE* ct) {
  if (ct == nullptr) return CT_E_NULL;
  if (ct->open == nullptr) return CT_E_NOT_OPEN;
  return ct->open->entry_position == 0 ? CT_E_NO_TABLE : 0;
}

// The selected table can be read: selected and with data.
int32_t check_readable(CT_FILE* ct) {
  if (int32_t rc = check_selected(ct); rc != 0) return rc;
  return ct->table.data_offset == 0 ? CT_E_NO_TABLE : 0;
}

uint64_t records_start(const CT_ENTRY& table) {
  return static_cast<uint64_t>(table.data_offset) + table.header_length;
}

// The object routines fill buffers that hold whole 170-byte records and nothing else.
bool is_object_table(const CT_ENTRY& table) { return table.record_length == CT_OBJECT_RECORD_LENGTH; }

int compare_key(const char* key, const unsigned char* record) {
  return std::strncmp(key, reinterpret_cast<const char*>(record), CT_OBJECT_KEY_LENGTH);
}

enum class Search { kFound, kNotHere, kEnd };

// Looks for key in the selected object table, which is not empty. A key below its last record
// can only be in this table, since each table's texts come after those of the table before.
Search search_table(CT_FILE* ct, const char* key, unsigned char* record) {
  const int64_t last = static_cast<int64_t>(ct->table.record_count) - 1;
  if (ct_read_record(ct, record, static_cast<int32_t>(last)) != 0) return Search::kEnd;
  int order = compare_key(key, record);
  if (order == 0) return Search::kFound;
  if (order > 0) return Search::kNotHere;
  int64_t low = 0;
  int64_t high = last;
  while (low <= high) {
    const int64_t middle = low + (high - low) / 2;
    if (ct_read_record(ct, record, static_cast<int32_t>(middle)) != 0) return Search::kEnd;
    order = compare_key(key, record);
    if (order == 0) return Search::kFound;
    if (order < 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return Search::kEnd;
}

}  // namespace

extern "C" {

int32_t ct_read_records(CT_FILE* ct, void* buffer, int32_t first, int32_t count) {
  if (int32_t rc = check_readable(ct); rc != 0) return rc;
  const CT_ENTRY& table = ct->table;
  // The unsigned rule of the format: a read of 0 records at record 0 is outside the table too.
  if (static_cast<uint32_t>(first) + static_cast<uint32_t>(count) - 1u >= table.record_count) return CT_E_RECORDS;
  if (table.record_length == 0 || count == 0) return 0;
  if (buffer == nullptr) return CT_E_NULL;
  const uint64_t position = records_start(table) + static_cast<uint64_t>(static_cast<uint32_t>(first)) * table.record_length;
  const uint64_t length = static_cast<uint64_t>(static_cast<uint32_t>(count)) * table.record_length;
  return ct_read_at(ct_data_stream(*ct->open), position, buffer, length);
}

int32_t ct_read_record(CT_FILE* ct, void* buffer, int32_t index) { return ct_read_records(ct, buffer, index, 1); }

int32_t ct_read_table_header(CT_FILE* ct, void* buffer) {
  if (int32_t rc = check_selected(ct); rc != 0) return rc;
  if (ct->table.header_length == 0) return 0;
  if (ct->table.data_offset == 0) return CT_E_NO_TABLE;
  if (buffer == nullptr) return CT_E_NULL;
  return ct_read_at(ct_data_stream(*ct->open), ct->table.data_offset, buffer, ct->table.header_length);
}

int32_t ct_find_name(CT_FILE* ct, const char* key, void* record) {
  if (ct == nullptr || key == nullptr || record == nullptr) return -1;
  auto* bytes = static_cast<unsigned char*>(record);
  for (uint32_t i = 0; i < ct->table_count; ++i) {
    if (ct_select_table(ct, static_cast<int32_t>(i)) != 0) return -1;
    if (ct->table.record_count == 0 || !is_object_table(ct->table)) return -1;
    switch (search_table(ct, key, bytes)) {
      case Search::kFound: return 0;
      case Search::kEnd: return -1;
      case Search::kNotHere: break;
    }
  }
  return -1;
}

int32_t ct_total_records(CT_FILE* ct, int32_t* total) {
  if (ct == nullptr || ct->open == nullptr || total == nullptr) return -1;
  uint64_t sum = 0;
  for (uint32_t i = 0; i < ct->table_count; ++i) {
    if (ct_select_table(ct, static_cast<int32_t>(i)) != 0 || ct->table.record_count == 0) return -1;
    sum += ct->table.record_count;
    if (sum > INT32_MAX) return -1;
  }
  *total = static_cast<int32_t>(sum);
  return 0;
}

int32_t ct_read_object_span(CT_FILE* ct, void* buffer, int32_t first, int32_t count) {
  if (ct == nullptr || ct->open == nullptr || buffer == nullptr || first < 0 || count < 0) return -1;
  auto* out = static_cast<unsigned char*>(buffer);
  uint32_t skip = static_cast<uint32_t>(first);
  uint32_t wanted = static_cast<uint32_t>(count);
  for (uint32_t i = 0; i < ct->table_count && wanted > 0; ++i) {
    if (ct_select_table(ct, static_cast<int32_t>(i)) != 0) return -1;
    const uint32_t n = ct->table.record_count;
    if (n == 0 || !is_object_table(ct->table)) return -1;
    if (skip >= n) {
      skip -= n;
      continue;
    }
    const uint32_t take = std::min(n - skip, wanted);
    if (ct_read_records(ct, out, static_cast<int32_t>(skip), static_cast<int32_t>(take)) != 0) return -1;
    out += static_cast<size_t>(take) * CT_OBJECT_RECORD_LENGTH;
    wanted -= take;
    skip = 0;
  }
  return wanted == 0 ? 0 : -1;
}

}  // extern "C"
