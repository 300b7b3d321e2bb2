// Private to the .ct routines: the open state of a handle, the on-disk layout and the checked
// stream reads and writes that every routine goes through.
#ifndef QV_CT_STATE_H
#define QV_CT_STATE_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "ct_block_cache.h"
#include "ct_file.h"

// Longest full path a handle keeps.
constexpr size_t kCtPathMax = 128;
constexpr size_t kCtBufferSize = 8192;
constexpr uint32_t kCtShortHeader = 6;
constexpr uint32_t kCtShortEntry = 22;
constexpr uint32_t kCtHeader = 8;
constexpr uint32_t kCtEntry = 28;

// A stream with its size known when the handle opened it: positions and lengths taken from a
// file are checked against it, so a damaged directory answers a short read, never a huge one.
// Reads and writes go to the file at their position (no shared file offset, nothing pending).
struct CtStream {
  FILE* file = nullptr;
  uint64_t size = 0;
  std::unique_ptr<CtBlockCache> cache;  // for a file that is only read
};

struct CT_OPEN_STATE {
  CtStream main;      // read mode
  CtStream dir_work;  // create and update mode: header and directory
  CtStream data_work; // create and update mode: the tables' data
  int32_t mode = 0;
  uint64_t entry_position = 0;  // of the selected entry; 0 = none selected yet
  std::string path;             // full path, at most kCtPathMax characters
};

// The stream that directory entries and records are read from in the handle's mode.
inline CtStream& ct_dir_stream(CT_OPEN_STATE& s) { return s.mode == CT_MODE_READ ? s.main : s.dir_work; }
inline CtStream& ct_data_stream(CT_OPEN_STATE& s) { return s.mode == CT_MODE_READ ? s.main : s.data_work; }

// Reads length bytes at position; 0 or CT_E_READ (also when they lie past the end).
int32_t ct_read_at(CtStream& stream, uint64_t position, void* buffer, uint64_t length);
// Writes length bytes at position; 0 or CT_E_WRITE. The stream's size grows with what is written.
int32_t ct_write_at(CtStream& stream, uint64_t position, const void* buffer, uint64_t length);
// Copies length bytes from one stream position to another in 8192-byte pieces; code.
int32_t ct_copy(CtStream& from, uint64_t from_position, CtStream& to, uint64_t to_position, uint64_t length);

// Little-endian fields.
uint16_t ct_get16(const unsigned char* p);
uint32_t ct_get32(const unsigned char* p);
void ct_put16(unsigned char* p, uint16_t value);
void ct_put32(unsigned char* p, uint32_t value);

// Reads and checks the file header into the handle; 0, CT_E_READ, CT_E_MAGIC or CT_E_VERSION.
int32_t ct_read_header(CT_FILE& ct, CtStream& stream);
// Decodes an entry of the handle's layout (22 or 28 bytes) into its widened form.
CT_ENTRY ct_decode_entry(const unsigned char* bytes, uint16_t version);
// Encodes an entry in the 28-byte layout.
void ct_encode_entry(const CT_ENTRY& entry, unsigned char* bytes);
// Encodes the 8-byte header of the current layout.
void ct_encode_header(const CT_FILE& ct, unsigned char* bytes);

// Full path of name relative to directory (the current directory for null), in the form the
// handle keeps; false when it does not fit kCtPathMax.
bool ct_full_path(const char* directory, const char* name, std::string& full);
// Opens a full path in the given stream mode; null on failure.
FILE* ct_fopen(const std::string& full, const char* mode);
// Takes the size of an open stream from its file; false when it cannot be known or the
// stream is a directory.
bool ct_stream_size(CtStream& stream);
// Creates a new file with a unique name in the directory of the full path, for writing;
// new_path receives its native path. Null on failure.
FILE* ct_open_beside(const std::string& full, std::string& new_path);
// Puts the file at new_path in the place of the full path; false on failure.
bool ct_replace(const std::string& new_path, const std::string& full);
// Removes the file at new_path.
void ct_remove(const std::string& new_path);
// Frees the open state (its streams already closed); the handle becomes closed.
void ct_forget(CT_FILE& ct);
// Writes the file of a create or update handle and closes it; the target stays intact on failure.
int32_t ct_rewrite(CT_FILE& ct);

#endif
