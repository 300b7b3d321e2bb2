#include "ado/text_codec.h"

#include <gtest/gtest.h>

namespace {

using ado::Utf8FromWindows1252;
using ado::Windows1252FromUtf8;

TEST(TextCodec, EveryByteValueRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Utf8FromWindows1252(all);
    EXPECT_EQ(Windows1252FromUtf8(utf8), all);
}

TEST(TextCodec, BytesBecomeTheirCharacters) {
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"\x95", "\xE2\x80\xA2"},                 // bullet U+2022
        {"\x80", "\xE2\x82\xAC"},                 // euro sign
        {"\x81", "\xC2\x81"},                     // undefined: the control character U+0081
        {"\x8D\x8F\x90\x9D", "\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8FromWindows1252(c.bytes), c.utf8);
        EXPECT_EQ(Windows1252FromUtf8(c.utf8), c.bytes);
    }
}

TEST(TextCodec, WhatWindows1252CannotShowReadsAsQuestionMark) {
    const struct {
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"\xE2\x82\xAC\xE4\xB8\xAD", "\x80?"},   // euro, then a CJK character
        {"x\xF0\x9F\x98\x80y", "x?y"},           // outside the basic plane
        {"\xC2\x80", "?"},                       // a control character that 0x80 does not mean
        {"\xC3", "?"},                           // cut short
        {"\xC3(", "?("},                         // a lead byte without its follower
        {"\xC0\xAF", "??"},                      // overlong
        {"\xED\xA0\x80", "???"},                 // a surrogate
        {"\xFF", "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(Windows1252FromUtf8(c.utf8), c.bytes);
}

}  // namespace
