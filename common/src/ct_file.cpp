// Opening .ct files for reading, closing handles, the open hook and table selection.
#include <cstring>
#include <new>

#include "ct_state.h"

namespace {

// Opens a table file for reading and picks one of its tables. An open sizes the stream, attaches
// the block cache and checks the header before the handle receives its state. Selection reads
// directory entries one at a time by position, then leaves the decoded entry in the handle and its
// position in the state, where the record routines look for them. Closing frees the state, while
// the hook is shared by all handles.
CT_OPEN_HOOK g_open_hook = nullptr;

bool is_open(const CT_FILE* ct) { return ct != nullptr && ct->open != nullptr; }

uint32_t entry_length(const CT_FILE& ct) {
  return ct.version == CT_VERSION_SHORT ? kCtShortEntry : kCtEntry;
}

uint32_t header_length(const CT_FILE& ct) {
  return ct.version == CT_VERSION_SHORT ? kCtShortHeader : kCtHeader;
}

// Entry 2 lies at 6 + 2 * 22 = 50 in the short layout and at 8 + 2 * 28 = 64 otherwise. The header
// keeps the result above 0, which stands for no selection.
uint64_t entry_position(const CT_FILE& ct, uint32_t index) {
  return header_length(ct) + static_cast<uint64_t>(index) * entry_length(ct);
}

int32_t read_entry(CT_FILE& ct, uint32_t index, CT_ENTRY& entry) {
  unsigned char bytes[kCtEntry];
  int32_t rc = ct_read_at(ct_dir_stream(*ct.open), entry_position(ct, index), bytes, entry_length(ct));
  if (rc == 0) entry = ct_decode_entry(bytes, ct.version);
  return rc;
}

// Called only after the entry was read, so a failed selection keeps the previous one.
void select(CT_FILE& ct, uint32_t index, const CT_ENTRY& entry) {
  ct.table = entry;
  ct.open->entry_position = entry_position(ct, index);
}

// The limit is the field's size, since a name that fills the field has no ending zero.
bool name_matches(const CT_ENTRY& entry, const char* name) {
  return std::strncmp(entry.name, name, sizeof entry.name) == 0;
}

}  // namespace

void ct_forget(CT_FILE& ct) {
  delete ct.open;
  ct.open = nullptr;
}

extern "C" {

CT_OPEN_HOOK ct_set_open_hook(CT_OPEN_HOOK hook) {
  CT_OPEN_HOOK previous = g_open_hook;
  g_open_hook = hook;
  return previous;
}

int32_t ct_open(CT_FILE* ct, const char* directory, const char* name) {
  if (ct == nullptr || name == nullptr) return CT_E_NULL;
  std::string full;
  if (!ct_full_path(directory, name, full)) return CT_E_OPEN;
  // Runs before the file is opened, so the hook also hears of files that turn out to be absent.
  if (g_open_hook != nullptr) g_open_hook(full.c_str());
  auto* state = new (std::nothrow) CT_OPEN_STATE;
  if (state == nullptr) return CT_E_OPEN;
  state->mode = CT_MODE_READ;
  state->path = full;
  state->main.file = ct_fopen(full, "rb");
  if (state->main.file == nullptr || !ct_stream_size(state->main)) {
    if (state->main.file != nullptr) fclose(state->main.file);
    delete state;
    return CT_E_OPEN;
  }
  // Without memory for the cache every read goes to the file.
  state->main.cache.reset(new (std::nothrow) CtBlockCache);
  if (int32_t rc = ct_read_header(*ct, state->main); rc != 0) {
    fclose(state->main.file);
    delete state;
    return rc;
  }
  ct->table = CT_ENTRY{};
  ct->open = state;
  return 0;
}

int32_t ct_close(CT_FILE* ct) {
  if (ct == nullptr) return CT_E_NULL;
  if (!is_open(ct)) return CT_E_NOT_OPEN;
  // When the rewrite fails, the handle stays open with its work files.
  if (ct->open->mode != CT_MODE_READ) return ct_rewrite(*ct);
  // Taken out first, since ct_forget frees the state that holds it. The handle ends up closed even
  // when fclose fails.
  FILE* file = ct->open->main.file;
  ct->open->main.file = nullptr;
  ct_forget(*ct);
  return fclose(file) == 0 ? 0 : CT_E_CLOSE;
}

int32_t ct_header_size(const CT_FILE* ct) {
  return ct == nullptr ? 0 : static_cast<int32_t>(header_length(*ct));
}

int32_t ct_entry_size(const CT_FILE* ct) {
  return ct == nullptr ? 0 : static_cast<int32_t>(entry_length(*ct));
}

int32_t ct_select_table(CT_FILE* ct, int32_t index) {
  if (ct == nullptr) return CT_E_NULL;
  if (!is_open(ct)) return CT_E_NOT_OPEN;
  if (index < 0 || static_cast<uint32_t>(index) >= ct->table_count) return CT_E_NO_TABLE;
  CT_ENTRY entry;
  if (int32_t rc = read_entry(*ct, static_cast<uint32_t>(index), entry); rc != 0) return rc;
  select(*ct, static_cast<uint32_t>(index), entry);
  return 0;
}

int32_t ct_select_name(CT_FILE* ct, const char* name) {
  if (ct == nullptr || name == nullptr) return CT_E_NULL;
  return ct_select_match(ct, name, nullptr, 1);
}

int32_t ct_select_match(CT_FILE* ct, const char* name, const uint16_t* type, int32_t occurrence) {
  if (ct == nullptr) return CT_E_NULL;
  if (!is_open(ct)) return CT_E_NOT_OPEN;
  if (name == nullptr && type == nullptr) return CT_E_NO_TABLE;
  // With matches at entries 1 and 4, occurrence 2 selects entry 4. A negative occurrence skips the
  // loop and finds no table.
  int32_t wanted = occurrence == 0 ? 1 : occurrence;
  for (uint32_t i = 0; i < ct->table_count && wanted > 0; ++i) {
    CT_ENTRY entry;
    if (int32_t rc = read_entry(*ct, i, entry); rc != 0) return rc;
    if (name != nullptr && !name_matches(entry, name)) continue;
    if (type != nullptr && entry.type != *type) continue;
    if (--wanted == 0) {
      select(*ct, i, entry);
      return 0;
    }
  }
  return CT_E_NO_TABLE;
}

}  // extern "C"
