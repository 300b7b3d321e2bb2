/*
 * Checks the text cipher with the installation's own values, loaded from the machine settings.
 * Lines keep the case of a text and refuse one that is too long, while blocks turn it into upper
 * case and cut it to 32 characters; both end up as symbols that the decoder must turn back into
 * the exact bytes. Fixed lines guard the format of existing files. The last test changes the
 * shared settings, so it puts each altered value back before it tries the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "cipher/cipher_values.h"
#include "cipher/text_cipher.h"
#include "com/testing/com_environment.h"
#include "settings/settings.h"

namespace {

using mgmtkit::Bytes;
using mgmtkit::TextCipher;

class SecurityCipher : public com::testing::ComTest {
 protected:
  // Must stay declared before cipher_, which is built from its tables: members are initialised in
  // the order of their declaration.
  mgmtkit::CipherValues values_ = load();
  TextCipher cipher_{values_.tables};

  static mgmtkit::CipherValues load() {
    std::string error;
    std::optional<mgmtkit::CipherValues> values = mgmtkit::LoadCipherValues(error);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is reported
    // here and empty values are returned.
    EXPECT_TRUE(values) << error;
    return values.value_or(mgmtkit::CipherValues{});
  }
  std::vector<std::string> all_keys() const {
    const mgmtkit::CipherKeys &keys = values_.keys;
    return {keys.admin, keys.security, keys.verification, keys.name, mgmtkit::UserKey("Operator1"), ""};
  }
};

TEST_F(SecurityCipher, TextsUpToFortyCharactersRoundTripUnderEveryKey) {
  const std::string alphabet = "The quick brown fox: 0123456789 !\"#$%&'()*+,-./ \xe4\xf6\xfc";
  for (const std::string &key : all_keys()) {
    // Both ends count: the empty text and one of exactly text_limit characters must come back
    // unchanged.
    for (size_t length = 0; length <= mgmtkit::text_limit; ++length) {
      std::string text = alphabet.substr(0, length);
      std::optional<std::string> line = cipher_.EncipherLine(text, key);
      ASSERT_TRUE(line) << length;
      EXPECT_LE(line->size(), mgmtkit::line_limit);
      EXPECT_EQ(cipher_.DecipherLine(*line, key), text) << "key " << key << ", length " << length;
    }
    // One character more is refused, not cut as a block would be.
    EXPECT_FALSE(cipher_.EncipherLine(std::string(mgmtkit::text_limit + 1, 'x'), key));
  }
}

TEST_F(SecurityCipher, BlocksHoldUpperCaseTextsCutToThirtyTwo) {
  // has_zero tells whether the block contains a zero byte. Texts shorter than 32 characters have
  // one; 32 characters leave no room for it, and 40 are cut to 32 and so behave alike.
  const struct {
    std::string text, plain;
    bool has_zero;
  } cases[] = {
      {"pw", "PW", true},
      {"", "", true},
      {std::string(32, 'a'), std::string(32, 'A'), false},
      {std::string(40, 'b'), std::string(32, 'B'), false},
  };
  for (const auto &c : cases) {
    Bytes block = cipher_.MakeBlock(c.text);
    ASSERT_EQ(block.size(), mgmtkit::block_size);
    EXPECT_EQ(std::find(block.begin(), block.end(), 0) != block.end(), c.has_zero) << c.text;
    std::string line = cipher_.EncipherBlock(c.text, "Operator1");
    EXPECT_LE(line.size(), mgmtkit::line_limit);
    // Enciphered for Operator1 and read for OPERATOR1: the case of the user name does not change
    // the key.
    EXPECT_EQ(cipher_.DecipherKeyedLine(line, "OPERATOR1"), c.plain) << c.text;
  }
  // The filler is the keystream of the text's own key, so equal texts make equal blocks.
  EXPECT_EQ(cipher_.MakeBlock("pw"), cipher_.MakeBlock("PW"));
}

TEST_F(SecurityCipher, DecodingSkipsSeparatorsAndLowerCaseAndCountsItsBytes) {
  const std::string line = cipher_.EncipherLine("ENABLE QV SECURITY", values_.keys.security).value();
  std::string spaced, lower;
  for (size_t i = 0; i < line.size(); ++i) {
    spaced += line[i];
    // Puts one of seven separators after each symbol, in turn.
    spaced += " \t-,.;:"[i % 7];
    // tolower is undefined for negative values, hence the cast to unsigned char first.
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
  }
  for (const std::string &variant : std::vector<std::string>{spaced, lower, line + " \r"}) {
    EXPECT_EQ(cipher_.DecipherLine(variant, values_.keys.security), "ENABLE QV SECURITY") << variant;
  }
  // Other characters are refused, not skipped: one inside the line, one at its end, and a zero
  // byte, which the explicit length of 3 keeps in the string.
  for (const std::string &bad : {line.substr(0, 5) + "!" + line.substr(5), line + "\x01", std::string("a\0b", 3)}) {
    EXPECT_FALSE(mgmtkit::DecodeSymbols(bad)) << bad;
  }
  // m symbols give 5(m-1)/8 + 1 bytes: the length that was encoded.
  for (size_t m = 1; m <= 64; ++m) {
    // With whole-number division, 8 symbols give 35 / 8 + 1 = 5 bytes and 9 give 40 / 8 + 1 = 6; a
    // single symbol still gives one byte.
    EXPECT_EQ(mgmtkit::DecodeSymbols(std::string(m, 'I'))->size(), 5 * (m - 1) / 8 + 1) << m;
  }
  for (size_t n = 0; n <= 40; ++n) {
    Bytes bytes(n);
    // Spreads the values over the byte range and wraps: i = 7 gives 270, stored as 14.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(37 * i + 11);
    EXPECT_EQ(mgmtkit::DecodeSymbols(mgmtkit::EncodeSymbols(bytes)), bytes) << n;
  }
  // An empty text decodes to no bytes, which is a result and not a failure.
  EXPECT_EQ(mgmtkit::DecodeSymbols(""), Bytes{});
  // By the formula above 64 symbols give 40 bytes and 65 give 41, one more than the longest text.
  EXPECT_FALSE(cipher_.DecipherLine(std::string(65, 'I'), values_.keys.admin));
}

// The installation's values and the alphabet are part of the files: these lines must read the
// same in every build, or existing files become unreadable.
TEST_F(SecurityCipher, GoldenLinesNeverChange) {
  const mgmtkit::CipherKeys &keys = values_.keys;
  EXPECT_EQ(cipher_.EncipherLine("SECRET", keys.admin).value(), "F0UTIFNT28");
  EXPECT_EQ(cipher_.EncipherLine("ENABLE QV SECURITY", keys.security).value(), "M0VWK5TSZ3JMDGIHVB0RMDWQG0BLF");
  EXPECT_EQ(cipher_.EncipherLine("Operator1", keys.name).value(), "9KSISTG249WZIUI");
  // The two letters take 52 symbols, which is 5 * 51 / 8 + 1 = 32 bytes, because the whole filled
  // block is enciphered and not just the text.
  EXPECT_EQ(cipher_.EncipherBlock("pw", "Operator1"), "GT0EUEUJMHGL3QKB5M2SXH0JQQFS48SG8W02D1SVWXXHQJIR7FUI");
}

TEST_F(SecurityCipher, LengthTablesThatLeaveThePoolAreRefused) {
  std::array<uint8_t, 16> lengths{};
  lengths.fill(43);
  EXPECT_TRUE(mgmtkit::ValidLengthTable(lengths));  // 255 + 43 + 7 * 43 = 599
  // Raising a single entry by 2 moves the largest sum from 599 to 601, across the limit.
  lengths[3] = 45;                                   // 255 + 43 + 45 + 6 * 43 = 601
  EXPECT_FALSE(mgmtkit::ValidLengthTable(lengths));
  lengths.fill(1);
  // A length of zero is refused by itself, though the sums are small here.
  lengths[0] = 0;
  EXPECT_FALSE(mgmtkit::ValidLengthTable(lengths));
  lengths[0] = 255;  // 255 + 255 and 255 + 1 + 255
  EXPECT_TRUE(mgmtkit::ValidLengthTable(lengths));
  lengths[1] = 91;  // 255 + 91 + 255 = 601
  EXPECT_FALSE(mgmtkit::ValidLengthTable(lengths));
}

TEST_F(SecurityCipher, MissingOrWrongValuesAreNamed) {
  // A row with a text stores the value with the wrong type; the others store bytes. The first
  // Lengths row has the right count but sums far beyond the pool, the second is one byte short.
  const struct {
    const char *name;
    std::vector<uint8_t> binary;
    const char *text;
  } cases[] = {
      {"AdminKey", {}, "short"},
      {"NameKey", {1, 2}, nullptr},
      {"Lengths", std::vector<uint8_t>(16, 200), nullptr},
      {"Lengths", std::vector<uint8_t>(15, 1), nullptr},
      {"Material", std::vector<uint8_t>(600, 1), nullptr},
  };
  for (const auto &c : cases) {
    // Opened before the change, and relied on further down to give the old value after it.
    settings::Key saved;
    ASSERT_EQ(settings::Status::ok, settings::open_key(settings::Scope::machine, mgmtkit::cipher_settings_key, saved));
    settings::Changes changes;
    if (c.text != nullptr) {
      changes.set_value(mgmtkit::cipher_settings_key, c.name, c.text);
    } else {
      changes.set_binary(mgmtkit::cipher_settings_key, c.name, c.binary);
    }
    ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
    std::string error;
    EXPECT_FALSE(mgmtkit::LoadCipherValues(error));
    // The message must name the setting at fault, so that it can be found and corrected.
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    settings::Changes restore;
    std::optional<settings::Value> old = saved.typed_value(c.name);
    // The value goes back with its own type, since a case may have replaced bytes with text.
    if (old->type == settings::ValueType::binary) {
      restore.set_binary(mgmtkit::cipher_settings_key, c.name, old->bytes);
    } else {
      restore.set_value(mgmtkit::cipher_settings_key, c.name, old->text);
    }
    ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, restore));
    // A clean load after each restore shows that the next case fails for its own reason only.
    EXPECT_TRUE(mgmtkit::LoadCipherValues(error)) << error;
  }
  settings::Changes removed;
  // A value that is absent must be named just like a malformed one.
  removed.delete_value(mgmtkit::cipher_settings_key, "VerificationKey");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, removed));
  std::string error;
  EXPECT_FALSE(mgmtkit::LoadCipherValues(error));
  EXPECT_NE(error.find("VerificationKey"), std::string::npos) << error;
}

}  // namespace
