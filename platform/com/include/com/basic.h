// Basic's conversion, inspection and text functions over Variants, with Basic's errors: 13 for a
// value that is no number, 6 for one outside the type, 94 for Null, 5 for a bad argument.
// Texts are Windows-1252 bytes; case rules follow that code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "com/variant.h"

namespace com {

// Conversions. Numbers round half to even; an object converts through its default member.
std::string CStr(const Variant &value);
bool CBool(const Variant &value);
uint8_t CByte(const Variant &value);
int16_t CInt(const Variant &value);
int32_t CLng(const Variant &value);
float CSng(const Variant &value);
double CDbl(const Variant &value);
// The number at the start of text, after blanks, tabs and line feeds (which it skips throughout),
// "&H" and "&O" prefixes included; 0 when none.
double Val(std::string_view text);
// Upper-case hexadecimal digits of a whole number (an Integer in 4 digits when negative, else 8).
std::string Hex(const Variant &value);

// Inspection.
bool IsNumeric(const Variant &value);
bool IsMissing(const Variant &value);
bool IsEmpty(const Variant &value);
bool IsNull(const Variant &value);
bool IsArray(const Variant &value);
bool IsObject(const Variant &value);

// Texts. Positions are 1-based; a negative length or a start below 1 raises 5.
enum class Compare { binary = 0, text = 1 };
int32_t Len(std::string_view text);
std::string Left(std::string_view text, int32_t length);
std::string Right(std::string_view text, int32_t length);
std::string Mid(std::string_view text, int32_t start);
std::string Mid(std::string_view text, int32_t start, int32_t length);
// The position of find in text from start, 0 when absent; start when find is empty.
int32_t InStr(std::string_view text, std::string_view find, Compare compare = Compare::binary);
int32_t InStr(int32_t start, std::string_view text, std::string_view find, Compare compare = Compare::binary);
// Text from start on, with count (all when -1) occurrences of find replaced.
std::string Replace(std::string_view text, std::string_view find, std::string_view with, int32_t start = 1,
                    int32_t count = -1, Compare compare = Compare::binary);
// The parts between delimiters, empty parts kept; no parts for an empty text.
std::vector<std::string> Split(std::string_view text, std::string_view delimiter = " ", int32_t limit = -1,
                               Compare compare = Compare::binary);
std::string Join(const std::vector<std::string> &parts, std::string_view delimiter = " ");
std::string UCase(std::string_view text);
std::string LCase(std::string_view text);
// Spaces only; tabs and other characters stay.
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);
// -1, 0 or 1 as a sorts before, equal to or after b.
int32_t StrComp(std::string_view a, std::string_view b, Compare compare = Compare::binary);

}  // namespace com
