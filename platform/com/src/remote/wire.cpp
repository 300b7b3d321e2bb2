// Frames: their length in front, and reads that never pass the bytes received.
#include "remote/wire.h"

namespace com::remote {

// Drops the old contents but keeps the capacity. The four zero bytes hold the place of the length
// that finish() fills in.
FrameWriter::FrameWriter(std::vector<uint8_t> storage) : bytes_(std::move(storage)) { bytes_.assign(4, 0); }

uint8_t *FrameWriter::extend(size_t count) {
  size_t at = bytes_.size();
  bytes_.resize(at + count);
  // Good only until the next write, which may move the storage.
  return bytes_.data() + at;
}

void FrameWriter::text(std::string_view value) {
  if (value.size() > max_frame_bytes) throw WireError("text too long for a frame");
  u32(static_cast<uint32_t>(value.size()));
  run(value.data(), value.size());
}

const std::vector<uint8_t> &FrameWriter::finish() {
  size_t payload = bytes_.size() - 4;
  // The prefix does not count itself: a payload of 10 bytes makes a frame of 14 that starts with
  // 10.
  if (payload > max_frame_bytes) throw WireError("frame too large");
  auto length = static_cast<uint32_t>(payload);
  std::memcpy(bytes_.data(), &length, sizeof(length));
  return bytes_;
}

const char *FrameReader::run(size_t count) {
  if (count > remaining()) throw WireError("frame ends inside a field");
  const char *at = data_.data() + at_;
  at_ += count;
  return at;
}

std::string FrameReader::text() {
  uint32_t size = u32();
  // Checks the size before the string is allocated, so a false length costs no memory.
  const char *at = run(size);
  return std::string(at, size);
}

Guid FrameReader::guid() {
  Guid value;
  std::memcpy(value.bytes.data(), run(value.bytes.size()), value.bytes.size());
  return value;
}

void FrameReader::expect(uint64_t count, uint64_t item_bytes) const {
  // Divides because a product could overflow: with 10 bytes left and items of 4, 10 / 4 allows 2,
  // so a count of 3 throws.
  if (item_bytes != 0 && count > remaining() / item_bytes) throw WireError("frame too short for its count");
}

void FrameReader::end() const {
  if (remaining() != 0) throw WireError("bytes after the end of a message");
}

}  // namespace com::remote
