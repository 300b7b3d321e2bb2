// Runs Basic's conversions and text functions over arbitrary text: each answers or raises a
// Basic error, never crashes; a text IsNumeric accepts converts with CDbl.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "com/basic.h"
#include "com/error.h"
#include "com/guid.h"

namespace {

// Swallows com::Error alone, so an exception of another type leaves the fuzz entry point and ends
// the run as a failure.
template <class F>
void answers_or_raises(F &&convert) {
  try {
    convert();
  } catch (const com::Error &) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const com::Variant value(text);
  answers_or_raises([&] { (void)com::CLng(value); });
  answers_or_raises([&] { (void)com::CInt(value); });
  answers_or_raises([&] { (void)com::CByte(value); });
  answers_or_raises([&] { (void)com::CBool(value); });
  answers_or_raises([&] { (void)com::CSng(value); });
  // CStr runs only when CDbl has answered, so it formats just the numbers that text converted to.
  answers_or_raises([&] { (void)com::CStr(com::CDbl(value)); });
  answers_or_raises([&] { (void)com::Val(text); });
  answers_or_raises([&] { (void)com::Hex(value); });
  if (com::IsNumeric(value)) {
    try {
      (void)com::CDbl(value);
    } catch (const com::Error &error) {
      // Overflow is the one error allowed here, since a text can be numeric and still lie outside
      // Double's range.
      if (error.number() != com::err::overflow) std::abort();
    }
  }
  // With "abcde", half is "ab" and rest is "cde". The calls below run outside answers_or_raises,
  // so a com::Error from them ends the run too.
  std::string half = text.substr(0, text.size() / 2), rest = text.substr(text.size() / 2);
  (void)com::InStr(text, rest, com::Compare::text);
  (void)com::Replace(text, half.substr(0, 2), rest, 1, -1, com::Compare::text);
  // For "abca" the delimiter is "a". An empty half, from a text under two bytes, gives an empty
  // delimiter, and that result is not checked.
  if (com::Join(com::Split(text, half.substr(0, 1)), half.substr(0, 1)) != text && !half.empty()) std::abort();
  (void)com::StrComp(half, rest, com::Compare::text);
  (void)com::Trim(com::UCase(text));
  (void)com::Guid::parse(text);
  return 0;
}
