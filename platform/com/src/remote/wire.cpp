// Little-endian fields of a frame, each read checked against the bytes received.
#include "remote/wire.h"

#include <bit>
#include <cstring>

namespace com::remote {

FrameWriter::FrameWriter() { bytes_.resize(4); }

void FrameWriter::u16(uint16_t value) {
  u8(static_cast<uint8_t>(value));
  u8(static_cast<uint8_t>(value >> 8));
}

void FrameWriter::u32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) u8(static_cast<uint8_t>(value >> shift));
}

void FrameWriter::u64(uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) u8(static_cast<uint8_t>(value >> shift));
}

void FrameWriter::f32(float value) { u32(std::bit_cast<uint32_t>(value)); }
void FrameWriter::f64(double value) { u64(std::bit_cast<uint64_t>(value)); }

void FrameWriter::text(std::string_view value) {
  if (value.size() > max_frame_bytes) throw WireError("text too long for a frame");
  u32(static_cast<uint32_t>(value.size()));
  bytes_.insert(bytes_.end(), value.begin(), value.end());
}

void FrameWriter::guid(const Guid &value) { bytes_.insert(bytes_.end(), value.bytes.begin(), value.bytes.end()); }

const std::vector<uint8_t> &FrameWriter::finish() {
  size_t payload = bytes_.size() - 4;
  if (payload > max_frame_bytes) throw WireError("frame too large");
  for (int i = 0; i < 4; ++i) bytes_[i] = static_cast<uint8_t>(payload >> (8 * i));
  return bytes_;
}

const char *FrameReader::take(size_t count) {
  if (count > remaining()) throw WireError("frame ends inside a field");
  const char *at = data_.data() + at_;
  at_ += count;
  return at;
}

uint8_t FrameReader::u8() { return static_cast<uint8_t>(*take(1)); }

uint16_t FrameReader::u16() {
  const auto *p = reinterpret_cast<const uint8_t *>(take(2));
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t FrameReader::u32() {
  const auto *p = reinterpret_cast<const uint8_t *>(take(4));
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

uint64_t FrameReader::u64() {
  const auto *p = reinterpret_cast<const uint8_t *>(take(8));
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

float FrameReader::f32() { return std::bit_cast<float>(u32()); }
double FrameReader::f64() { return std::bit_cast<double>(u64()); }

std::string FrameReader::text() {
  uint32_t size = u32();
  const char *at = take(size);
  return std::string(at, size);
}

Guid FrameReader::guid() {
  Guid value;
  std::memcpy(value.bytes.data(), take(value.bytes.size()), value.bytes.size());
  return value;
}

void FrameReader::expect(uint64_t count, uint64_t item_bytes) const {
  if (item_bytes != 0 && count > remaining() / item_bytes) throw WireError("frame too short for its count");
}

void FrameReader::end() const {
  if (remaining() != 0) throw WireError("bytes after the end of a message");
}

}  // namespace com::remote
