// Creating a .ct file and opening one for update: both keep the directory and the data in two
// work files, and closing writes the whole file anew beside the target and then puts it in the
// target's place, so a failure at any step leaves the previous file byte for byte as it was.
#include <unistd.h>

#include <algorithm>
#include <new>

#include "ct_state.h"
#include "sys_helpers.h"

namespace {

const unsigned char kZeroEntry[kCtEntry] = {};

void close_work(CT_OPEN_STATE& state) {
  temp_file_close(state.data_work.file);
  temp_file_close(state.dir_work.file);
  state.data_work.file = nullptr;
  state.dir_work.file = nullptr;
}

// Two fresh work files; the data one starts with a zero entry, so that rebased offsets of
// tables keep clear of 0, which means "no data".
int32_t open_work(CT_OPEN_STATE& state) {
  state.data_work.file = temp_file_open();
  state.dir_work.file = temp_file_open();
  if (state.data_work.file == nullptr || state.dir_work.file == nullptr) {
    close_work(state);
    return CT_E_OPEN;
  }
  if (ct_write_at(state.data_work, 0, kZeroEntry, sizeof kZeroEntry) != 0) {
    close_work(state);
    return CT_E_WRITE;
  }
  return 0;
}

uint64_t directory_end(uint32_t table_count) { return kCtHeader + static_cast<uint64_t>(table_count) * kCtEntry; }

// Bytes of a table's data: its header and all its records.
uint64_t table_length(const CT_ENTRY& entry) {
  return entry.header_length + static_cast<uint64_t>(entry.record_count) * entry.record_length;
}

uint64_t entry_at(uint32_t index) { return kCtHeader + static_cast<uint64_t>(index) * kCtEntry; }

// Fills the work files from an existing version 0x300 file: the directory with offsets rebased
// onto the data work file, then everything after the directory.
int32_t load_for_update(CT_FILE& header, CtStream& source, CT_OPEN_STATE& state) {
  if (int32_t rc = ct_read_header(header, source); rc != 0) return rc;
  if (header.version != CT_VERSION_CURRENT) return CT_E_VERSION;
  unsigned char bytes[kCtEntry];
  ct_encode_header(header, bytes);
  if (int32_t rc = ct_write_at(state.dir_work, 0, bytes, kCtHeader); rc != 0) return rc;
  const uint64_t end = directory_end(header.table_count);
  for (uint32_t i = 0; i < header.table_count; ++i) {
    if (int32_t rc = ct_read_at(source, entry_at(i), bytes, kCtEntry); rc != 0) return rc;
    CT_ENTRY entry = ct_decode_entry(bytes, CT_VERSION_CURRENT);
    if (entry.data_offset != 0) {
      // A damaged table would only fail when the file is written back: refuse it now.
      if (entry.data_offset < end || entry.data_offset > source.size ||
          table_length(entry) > source.size - entry.data_offset) {
        return CT_E_READ;
      }
      entry.data_offset = static_cast<uint32_t>(entry.data_offset - end + kCtEntry);
    }
    ct_encode_entry(entry, bytes);
    if (int32_t rc = ct_write_at(state.dir_work, entry_at(i), bytes, kCtEntry); rc != 0) return rc;
  }
  return ct_copy(source, end, state.data_work, kCtEntry, source.size - end);
}

// Writes the new file: header, then each table's entry and its data packed behind the directory.
int32_t write_packed(CT_FILE& ct, CtStream& out) {
  CT_OPEN_STATE& state = *ct.open;
  unsigned char bytes[kCtEntry];
  ct_encode_header(ct, bytes);
  if (int32_t rc = ct_write_at(out, 0, bytes, kCtHeader); rc != 0) return rc;
  const uint64_t end = directory_end(ct.table_count);
  for (uint32_t i = 0; i < ct.table_count; ++i) {
    if (int32_t rc = ct_read_at(state.dir_work, entry_at(i), bytes, kCtEntry); rc != 0) return rc;
    CT_ENTRY entry = ct_decode_entry(bytes, CT_VERSION_CURRENT);
    // A table without data keeps offset 0; giving it one would turn it into an empty table.
    if (entry.data_offset != 0) {
      const uint64_t offset = std::max(out.size, end);
      if (offset > UINT32_MAX) return CT_E_WRITE;
      if (int32_t rc = ct_copy(state.data_work, entry.data_offset, out, offset, table_length(entry)); rc != 0) return rc;
      entry.data_offset = static_cast<uint32_t>(offset);
    }
    ct_encode_entry(entry, bytes);
    if (int32_t rc = ct_write_at(out, entry_at(i), bytes, kCtEntry); rc != 0) return rc;
  }
  // On disk before it takes the target's place.
  if (fsync(fileno(out.file)) != 0) return CT_E_WRITE;
  return 0;
}

// A new open state for a create or update handle of directory/name, with its work files.
int32_t new_work_state(const char* directory, const char* name, int32_t mode, CT_OPEN_STATE*& state) {
  std::string full;
  if (!ct_full_path(directory, name, full)) return CT_E_OPEN;
  state = new (std::nothrow) CT_OPEN_STATE;
  if (state == nullptr) return CT_E_OPEN;
  state->mode = mode;
  state->path = full;
  if (int32_t rc = open_work(*state); rc != 0) {
    delete state;
    state = nullptr;
    return rc;
  }
  return 0;
}

}  // namespace

int32_t ct_rewrite(CT_FILE& ct) {
  CT_OPEN_STATE& state = *ct.open;
  std::string new_path;
  CtStream out;
  out.file = ct_open_beside(state.path, new_path);
  if (out.file == nullptr) return CT_E_OPEN;
  int32_t rc = write_packed(ct, out);
  if (fclose(out.file) != 0 && rc == 0) rc = CT_E_OPEN;
  if (rc == 0 && !ct_replace(new_path, state.path)) rc = CT_E_OPEN;
  if (rc != 0) {
    ct_remove(new_path);
    return rc;
  }
  close_work(state);
  ct_forget(ct);
  return 0;
}

extern "C" {

int32_t ct_create(CT_FILE* ct, const char* directory, const char* name) {
  if (ct == nullptr || name == nullptr) return CT_E_NULL;
  CT_OPEN_STATE* state = nullptr;
  if (int32_t rc = new_work_state(directory, name, CT_MODE_CREATE, state); rc != 0) return rc;
  ct->magic = CT_MAGIC;
  ct->version = CT_VERSION_CURRENT;
  ct->table_count = 0;
  ct->table = CT_ENTRY{};
  ct->open = state;
  return 0;
}

int32_t ct_open_update(CT_FILE* ct, const char* directory, const char* name) {
  if (ct == nullptr || name == nullptr) return CT_E_NULL;
  CT_OPEN_STATE* state = nullptr;
  if (int32_t rc = new_work_state(directory, name, CT_MODE_UPDATE, state); rc != 0) return rc;
  CtStream source;
  source.file = ct_fopen(state->path, "rb");
  int32_t rc = source.file != nullptr && ct_stream_size(source) ? 0 : CT_E_OPEN;
  CT_FILE header{};
  if (rc == 0) rc = load_for_update(header, source, *state);
  if (source.file != nullptr) fclose(source.file);
  if (rc != 0) {
    close_work(*state);
    delete state;
    return rc;
  }
  ct->magic = header.magic;
  ct->version = header.version;
  ct->table_count = header.table_count;
  ct->table = CT_ENTRY{};
  ct->open = state;
  return 0;
}

}  // extern "C"
