// Checked positioned file access and the little-endian layout of .ct files: header, directory entries.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ct_state.h"

namespace {

// Repeats a positioned transfer until every byte is done; false when it fails or stops short.
template <typename Transfer>
bool transfer_all(Transfer transfer, uint64_t position, uint64_t length) {
  uint64_t done = 0;
  while (done < length) {
    // A transfer may move fewer bytes than asked, so each pass asks for the rest at the advanced
    // position.
    const ssize_t n = transfer(done, static_cast<off_t>(position + done), length - done);
    if (n < 0 && errno == EINTR) continue;
    // 0 counts as failure: at the end of the file pread would return it forever.
    if (n <= 0) return false;
    done += static_cast<uint64_t>(n);
  }
  return true;
}

// pwrite bypasses the stream's buffer and leaves its file offset alone, so a later pread sees the
// bytes without a flush.
bool pwrite_all(FILE* file, uint64_t position, const unsigned char* buffer, uint64_t length) {
  return transfer_all([&](uint64_t done, off_t at, uint64_t n) { return pwrite(fileno(file), buffer + done, n, at); },
                      position, length);
}

}  // namespace

bool ct_pread_all(FILE* file, uint64_t position, unsigned char* buffer, uint64_t length) {
  return transfer_all([&](uint64_t done, off_t at, uint64_t n) { return pread(fileno(file), buffer + done, n, at); },
                      position, length);
}

int32_t ct_read_at(CtStream& stream, uint64_t position, void* buffer, uint64_t length) {
  // Subtracting keeps the check from wrapping as position + length could. With size 100 and
  // position 90, a length of 20 exceeds the remaining 10 and fails.
  if (position > stream.size || length > stream.size - position) return CT_E_READ;
  if (length == 0) return 0;
  int32_t rc = 0;
  // True means the cache dealt with the read, and rc may still be a failure; false sends the read
  // to the file.
  if (stream.cache && stream.cache->read(stream.file, stream.size, position, buffer, length, rc)) return rc;
  return ct_pread_all(stream.file, position, static_cast<unsigned char*>(buffer), length) ? 0 : CT_E_READ;
}

int32_t ct_write_at(CtStream& stream, uint64_t position, const void* buffer, uint64_t length) {
  if (!pwrite_all(stream.file, position, static_cast<const unsigned char*>(buffer), length)) return CT_E_WRITE;
  // Grows only after a complete write, and overwriting inside the file leaves it alone. ct_read_at
  // checks against this size, so bytes just written to a work file can be read back.
  stream.size = std::max(stream.size, position + length);
  return 0;
}

int32_t ct_copy(CtStream& from, uint64_t from_position, CtStream& to, uint64_t to_position, uint64_t length) {
  // The whole span must lie in the source: a damaged length fails before anything is copied.
  if (from_position > from.size || length > from.size - from_position) return CT_E_READ;
  unsigned char piece[kCtBufferSize];
  // 20000 bytes go as pieces of 8192, 8192 and 3616.
  while (length > 0) {
    const uint64_t n = std::min<uint64_t>(length, sizeof piece);
    if (int32_t rc = ct_read_at(from, from_position, piece, n); rc != 0) return rc;
    if (int32_t rc = ct_write_at(to, to_position, piece, n); rc != 0) return rc;
    from_position += n;
    to_position += n;
    length -= n;
  }
  return 0;
}

uint16_t ct_get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ct_get32(const unsigned char* p) {
  // Each byte is widened before its shift; as an int, a top byte of 0x80 or more would not fit
  // after moving up 24 bits.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void ct_put16(unsigned char* p, uint16_t value) {
  p[0] = static_cast<unsigned char>(value);
  p[1] = static_cast<unsigned char>(value >> 8);
}

void ct_put32(unsigned char* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

int32_t ct_read_header(CT_FILE& ct, CtStream& stream) {
  unsigned char bytes[kCtHeader];
  // The version decides the header's length, so only the 4 bytes common to both layouts are read
  // first. A 6-byte short file would fail a read of 8.
  if (int32_t rc = ct_read_at(stream, 0, bytes, 4); rc != 0) return rc;
  if (ct_get16(bytes) != CT_MAGIC) return CT_E_MAGIC;
  const uint16_t version = ct_get16(bytes + 2);
  if (version < CT_VERSION_SHORT || version > CT_VERSION_CURRENT) return CT_E_VERSION;
  const uint32_t length = version == CT_VERSION_SHORT ? kCtShortHeader : kCtHeader;
  if (int32_t rc = ct_read_at(stream, 0, bytes, length); rc != 0) return rc;
  // The handle is written only after every check has passed, so a failure leaves it unchanged.
  ct.magic = CT_MAGIC;
  ct.version = version;
  ct.table_count = version == CT_VERSION_SHORT ? ct_get16(bytes + 4) : ct_get32(bytes + 4);
  return 0;
}

CT_ENTRY ct_decode_entry(const unsigned char* bytes, uint16_t version) {
  CT_ENTRY entry{};
  entry.type = ct_get16(bytes);
  std::memcpy(entry.name, bytes + 2, sizeof entry.name);
  entry.data_offset = ct_get32(bytes + 12);
  // Both layouts agree up to byte 16. The three fields after it take 2 bytes each in the short
  // one, ending at 22, and 4 bytes each in the other, ending at 28.
  if (version == CT_VERSION_SHORT) {
    entry.header_length = ct_get16(bytes + 16);
    entry.record_length = ct_get16(bytes + 18);
    entry.record_count = ct_get16(bytes + 20);
  } else {
    entry.header_length = ct_get32(bytes + 16);
    entry.record_length = ct_get32(bytes + 20);
    entry.record_count = ct_get32(bytes + 24);
  }
  return entry;
}

void ct_encode_entry(const CT_ENTRY& entry, unsigned char* bytes) {
  ct_put16(bytes, entry.type);
  std::memcpy(bytes + 2, entry.name, sizeof entry.name);
  ct_put32(bytes + 12, entry.data_offset);
  ct_put32(bytes + 16, entry.header_length);
  ct_put32(bytes + 20, entry.record_length);
  ct_put32(bytes + 24, entry.record_count);
}

// The count takes 4 bytes whatever the version says, so the handle must have the current version.
// ct_create sets it, and load_for_update refuses others before it encodes.
void ct_encode_header(const CT_FILE& ct, unsigned char* bytes) {
  ct_put16(bytes, ct.magic);
  ct_put16(bytes + 2, ct.version);
  ct_put32(bytes + 4, ct.table_count);
}
