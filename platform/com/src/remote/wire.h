// Frames between processes: a 32-bit little-endian length, then the payload. Fields are written
// and read one at a time, or as whole runs of elements that already stand as the wire has them
// (the numbers of an array, a table of lengths, the bytes of many texts). A peer's frame is
// outside input: every read is checked against the bytes received, and a frame that does not fit
// throws WireError, which closes the connection.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "com/guid.h"

namespace com::remote {

// The numbers of the wire are written and read as the machine holds them.
static_assert(std::endian::native == std::endian::little, "the wire is little-endian");

// The largest payload a frame may carry, so that a length from a peer never asks for more.
inline constexpr uint32_t max_frame_bytes = 64u << 20;
inline constexpr uint16_t protocol_version = 2;

class WireError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FrameWriter {
 public:
  FrameWriter() : FrameWriter(std::vector<uint8_t>()) {}
  // Writes into storage, whose capacity a caller keeps from frame to frame.
  explicit FrameWriter(std::vector<uint8_t> storage);
  void u8(uint8_t value) { bytes_.push_back(value); }
  void u16(uint16_t value) { put(value); }
  void u32(uint32_t value) { put(value); }
  void u64(uint64_t value) { put(value); }
  void i16(int16_t value) { put(value); }
  void i32(int32_t value) { put(value); }
  void f32(float value) { put(value); }
  void f64(double value) { put(value); }
  void text(std::string_view value);
  void guid(const Guid &value) { run(value.bytes.data(), value.bytes.size()); }
  // Bytes as they stand.
  void run(const void *data, size_t count) { std::memcpy(extend(count), data, count); }
  // count more bytes at the end, for the caller to fill.
  uint8_t *extend(size_t count);

  // The frame with its length in front; WireError when the payload is larger than a frame.
  const std::vector<uint8_t> &finish();
  // The storage, for the next frame.
  std::vector<uint8_t> release() { return std::move(bytes_); }

 private:
  template <class T>
  void put(T value) {
    run(&value, sizeof(value));
  }

  std::vector<uint8_t> bytes_;
};

class FrameReader {
 public:
  explicit FrameReader(std::string_view payload) : data_(payload) {}
  uint8_t u8() { return get<uint8_t>(); }
  uint16_t u16() { return get<uint16_t>(); }
  uint32_t u32() { return get<uint32_t>(); }
  uint64_t u64() { return get<uint64_t>(); }
  int16_t i16() { return get<int16_t>(); }
  int32_t i32() { return get<int32_t>(); }
  float f32() { return get<float>(); }
  double f64() { return get<double>(); }
  std::string text();
  Guid guid();
  // The next count bytes as they stand; WireError when fewer are left.
  const char *run(size_t count);

  size_t remaining() const { return data_.size() - at_; }
  // WireError unless count items of at least item_bytes each can still follow.
  void expect(uint64_t count, uint64_t item_bytes) const;
  // WireError when bytes are left over.
  void end() const;

 private:
  template <class T>
  T get() {
    T value;
    std::memcpy(&value, run(sizeof(value)), sizeof(value));
    return value;
  }

  std::string_view data_;
  size_t at_ = 0;
};

}  // namespace com::remote
