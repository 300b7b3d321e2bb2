// The text cipher of the security files: a keystream made from a key text and the cipher's
// tables is XORed over the bytes, which are then written in a base-32 form of the library's own
// alphabet. Each line of admin.dat and operator.dat is one enciphered text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mgmtkit {

using Bytes = std::vector<uint8_t>;

// Characters of a line that the files' readers take back, and the longest plain text whose
// line fits in them (8 * 40 bits make 64 symbols).
inline constexpr size_t line_limit = 64;
inline constexpr size_t text_limit = 40;
// Bytes of the block that holds a password or a class name, and characters of a user name
// that make the key of its block.
inline constexpr size_t block_size = 32;

inline constexpr size_t length_table_size = 16;
inline constexpr size_t material_pool_size = 600;
inline constexpr size_t mixing_size = 27;
inline constexpr size_t material_table_size = material_pool_size + mixing_size;
inline constexpr size_t segment_count = 8;

struct CipherTables {
  std::array<uint8_t, length_table_size> lengths{};
  std::array<uint8_t, material_table_size> material{};  // the pool, then the mixing bytes
};

// Whether every take of the key schedule stays inside the material pool: with the lengths
// ordered from the largest down, 255 + l(k+1) + l1 + ... + lk <= 600 for k = 0..7, each
// length 1 to 255.
bool ValidLengthTable(std::span<const uint8_t, length_table_size> lengths);

// The text form: 5 bits a symbol, least significant first, the last symbol filled with zeros.
std::string EncodeSymbols(std::span<const uint8_t> bytes);
// Skips blanks, tabs and - , . ; : and trailing white space, takes lower case as upper case;
// nothing when another character is outside the alphabet. m symbols give 5(m-1)/8 + 1 bytes,
// none for an empty text.
std::optional<Bytes> DecodeSymbols(std::string_view text);

// ASCII upper case, as the stored passwords, class names and user keys are.
std::string UpperCase(std::string_view text);
// Equal without regard to ASCII letter case.
bool SameText(std::string_view a, std::string_view b);
// The key of a user's password and class names: the name upper-cased, cut to 32 characters.
std::string UserKey(std::string_view user_name);

class TextCipher {
 public:
  using KeySegments = std::array<Bytes, segment_count>;

  // The tables must satisfy ValidLengthTable.
  explicit TextCipher(const CipherTables &tables) : tables_(tables) {}

  KeySegments BuildKeySegments(std::string_view key) const;
  // data XOR the keystream of key; the same operation enciphers and deciphers.
  Bytes XorWithKey(std::string_view key, std::span<const uint8_t> data) const;

  // The enciphered line's text, without its line end; nothing when the line would be longer
  // than the readers take back (more than 40 bytes of data).
  std::optional<std::string> EncipherLine(std::span<const uint8_t> data, std::string_view key) const;
  std::optional<std::string> EncipherLine(std::string_view text, std::string_view key) const;
  // The plain text of a line (up to its first zero byte); nothing for a line of more than 64
  // characters or one that does not decode.
  std::optional<std::string> DecipherLine(std::string_view line, std::string_view key) const;
  std::optional<std::string> DecipherKeyedLine(std::string_view line, std::string_view user_name) const;

  // The 32 bytes of a password or class name: the text upper-cased and cut to 32, a zero byte
  // when shorter, then the keystream of the text's own key at the remaining positions.
  Bytes MakeBlock(std::string_view text) const;
  // The line of text's block, enciphered with the key of user_name; a block always fits.
  std::string EncipherBlock(std::string_view text, std::string_view user_name) const;

 private:
  CipherTables tables_;
};

}  // namespace mgmtkit
