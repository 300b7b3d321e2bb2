/*
 * Turns texts into lines of symbols and back by XORing them with bytes drawn from the cipher's
 * tables under a key. BuildKeySegments picks the segments for a key, XorWithKey applies them, and
 * the line methods put the symbol coding and the size limits around that. The block path brings a
 * text to a fixed size in MakeBlock before EncipherBlock enciphers it under a key made from a user
 * name. The methods are const and share only the tables, so no call depends on an earlier one.
 */
#include "cipher/text_cipher.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace mgmtkit {
namespace {

constexpr size_t digest_size = 16;
constexpr size_t shortest_key = 16;
constexpr size_t longest_key = 80;

std::span<const uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const uint8_t *>(text.data()), text.size()};
}

}  // namespace

// Tests the worst draw a key can make: the longest lengths first, each at offset 255, the highest
// a digest byte gives. After lengths 40 and 30, a third of 20 needs a pool of at least 255 + 20 +
// 70 = 345 bytes. A zero is refused because its segment would be empty.
bool ValidLengthTable(std::span<const uint8_t, length_table_size> lengths) {
  std::array<uint8_t, length_table_size> sorted{};
  std::copy(lengths.begin(), lengths.end(), sorted.begin());
  if (std::find(sorted.begin(), sorted.end(), 0) != sorted.end()) return false;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  size_t taken = 0;
  for (size_t k = 0; k < segment_count; ++k) {
    if (255 + sorted[k] + taken > material_pool_size) return false;
    taken += sorted[k];
  }
  return true;
}

TextCipher::KeySegments TextCipher::BuildKeySegments(std::string_view key) const {
  std::string text(key.substr(0, longest_key));
  // Without the padding, a two-character key would leave digest places 2 to 15 at zero, with no
  // mixing byte in them.
  if (text.size() < shortest_key) text.resize(shortest_key, '\0');
  const uint8_t *mixing = tables_.material.data() + material_pool_size;

  std::array<uint8_t, digest_size> digest{};
  for (size_t i = 0; i < text.size(); ++i) {
    digest[i % digest_size] = static_cast<uint8_t>(static_cast<uint8_t>(text[i]) ^ mixing[i % mixing_size]);
  }
  const uint8_t folded = std::accumulate(digest.begin(), digest.end(), uint8_t{0},
                                         [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a ^ b); });
  // The fold makes each digest byte depend on all sixteen.
  for (uint8_t &byte : digest) byte ^= folded;

  Bytes length_pool(tables_.lengths.begin(), tables_.lengths.end());
  Bytes material_pool(tables_.material.begin(), tables_.material.begin() + material_pool_size);
  KeySegments segments;
  for (size_t r = 0; r < segment_count; ++r) {
    const size_t a = digest[2 * r] % length_pool.size();
    const size_t length = length_pool[a];
    // A drawn length leaves the pool, so no table entry serves two segments; the next index is
    // taken modulo the smaller size.
    length_pool.erase(length_pool.begin() + static_cast<ptrdiff_t>(a));
    // The length table's rule keeps b + length inside the pool; the bound holds the schedule
    // to the pool even so.
    const size_t b = std::min<size_t>(digest[2 * r + 1], material_pool.size());
    const size_t end = std::min(b + length, material_pool.size());
    segments[r].assign(material_pool.begin() + static_cast<ptrdiff_t>(b), material_pool.begin() + static_cast<ptrdiff_t>(end));
    // The bytes behind the cut move up: after 10 bytes are taken at offset 5, offset 5 holds what
    // was at 15.
    material_pool.erase(material_pool.begin() + static_cast<ptrdiff_t>(b), material_pool.begin() + static_cast<ptrdiff_t>(end));
  }
  return segments;
}

// XOR undoes itself, so this one method both enciphers and deciphers. With segments of 3 and 5
// bytes, data byte 7 is XORed with byte 1 of the first and byte 2 of the second.
Bytes TextCipher::XorWithKey(std::string_view key, std::span<const uint8_t> data) const {
  const KeySegments segments = BuildKeySegments(key);
  Bytes output(data.begin(), data.end());
  for (size_t i = 0; i < output.size(); ++i) {
    for (const Bytes &segment : segments) {
      if (!segment.empty()) output[i] ^= segment[i % segment.size()];
    }
  }
  return output;
}

std::optional<std::string> TextCipher::EncipherLine(std::span<const uint8_t> data, std::string_view key) const {
  if (data.size() > text_limit) return std::nullopt;
  return EncodeSymbols(XorWithKey(key, data));
}

std::optional<std::string> TextCipher::EncipherLine(std::string_view text, std::string_view key) const {
  return EncipherLine(bytes_of(text), key);
}

std::optional<std::string> TextCipher::DecipherLine(std::string_view line, std::string_view key) const {
  line = line.substr(0, line.find('\n'));
  if (line.size() > line_limit) return std::nullopt;
  std::optional<Bytes> decoded = DecodeSymbols(line);
  if (!decoded) return std::nullopt;
  Bytes plain = XorWithKey(key, *decoded);
  // A zero byte ends the text, which drops the filler that MakeBlock puts behind a short value.
  auto end = std::find(plain.begin(), plain.end(), 0);
  return std::string(plain.begin(), end);
}

std::optional<std::string> TextCipher::DecipherKeyedLine(std::string_view line, std::string_view user_name) const {
  return DecipherLine(line, UserKey(user_name));
}

// XORing zeros yields the bare key bytes, which serve as filler. A four-byte value then covers
// bytes 0 to 3 and gets a zero at 4. UserKey must give at most block_size bytes, as the copy has
// no bound of its own; a value that fills the block has no zero, and DecipherLine then stops at
// the end of the data.
Bytes TextCipher::MakeBlock(std::string_view text) const {
  const std::string value = UserKey(text);
  Bytes block = XorWithKey(value, Bytes(block_size, 0));
  std::copy(value.begin(), value.end(), block.begin());
  if (value.size() < block_size) block[value.size()] = 0;
  return block;
}

std::string TextCipher::EncipherBlock(std::string_view text, std::string_view user_name) const {
  return EncodeSymbols(XorWithKey(UserKey(user_name), MakeBlock(text)));
}

}  // namespace mgmtkit
