// Frames between processes: a 32-bit little-endian length, then the payload, written and read
// field by field. A peer's frame is outside input: every read is checked against the bytes
// received, and a frame that does not fit throws WireError, which closes the connection.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "com/guid.h"

namespace com::remote {

// The largest payload a frame may carry, so that a length from a peer never asks for more.
inline constexpr uint32_t max_frame_bytes = 64u << 20;
inline constexpr uint16_t protocol_version = 1;

class WireError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FrameWriter {
 public:
  FrameWriter();
  void u8(uint8_t value) { bytes_.push_back(value); }
  void u16(uint16_t value);
  void u32(uint32_t value);
  void u64(uint64_t value);
  void i16(int16_t value) { u16(static_cast<uint16_t>(value)); }
  void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
  void f32(float value);
  void f64(double value);
  void text(std::string_view value);
  void guid(const Guid &value);

  // The frame with its length in front; WireError when the payload is larger than a frame.
  const std::vector<uint8_t> &finish();

 private:
  std::vector<uint8_t> bytes_;
};

class FrameReader {
 public:
  explicit FrameReader(std::string_view payload) : data_(payload) {}
  uint8_t u8();
  uint16_t u16();
  uint32_t u32();
  uint64_t u64();
  int16_t i16() { return static_cast<int16_t>(u16()); }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  float f32();
  double f64();
  std::string text();
  Guid guid();

  size_t remaining() const { return data_.size() - at_; }
  // WireError unless count items of at least item_bytes each can still follow.
  void expect(uint64_t count, uint64_t item_bytes) const;
  // WireError when bytes are left over.
  void end() const;

 private:
  const char *take(size_t count);

  std::string_view data_;
  size_t at_ = 0;
};

}  // namespace com::remote
