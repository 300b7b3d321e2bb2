// Basic's text functions over Windows-1252 bytes.
#include <algorithm>

#include "com/basic.h"
#include "com/error.h"
#include "text_case.h"

namespace com {
namespace {

// Returns the zero-based offset of the first match at or after from, or npos. Text mode slides a
// window of find.size() bytes along the text, which works because letter case never changes the
// length in a one-byte code page. The loop adds to at rather than subtracting sizes, so the
// unsigned arithmetic can't wrap. Callers deal with an empty find themselves before coming here.
size_t find_in(std::string_view text, std::string_view find, size_t from, Compare compare) {
  if (compare == Compare::binary) return text.find(find, from);
  if (find.size() > text.size()) return std::string_view::npos;
  for (size_t at = from; at + find.size() <= text.size(); ++at) {
    if (same_text_1252(text.substr(at, find.size()), find)) return at;
  }
  return std::string_view::npos;
}

void check_length(int32_t length) {
  if (length < 0) raise(err::invalid_call);
}

void check_start(int32_t start) {
  if (start < 1) raise(err::invalid_call);
}

}  // namespace

int32_t Len(std::string_view text) { return static_cast<int32_t>(text.size()); }

// The check must come before the cast: a negative length would turn into a huge size_t and return
// the whole text. A length past the end is fine, as substr stops at the end.
std::string Left(std::string_view text, int32_t length) {
  check_length(length);
  return std::string(text.substr(0, static_cast<size_t>(length)));
}

std::string Right(std::string_view text, int32_t length) {
  check_length(length);
  // Capped so that the subtraction below can't wrap: Right("abc", 5) takes count 3 and offset 0,
  // the whole text.
  size_t count = std::min(text.size(), static_cast<size_t>(length));
  return std::string(text.substr(text.size() - count));
}

std::string Mid(std::string_view text, int32_t start) {
  check_start(start);
  size_t from = static_cast<size_t>(start - 1);
  // A start past the end gives an empty text; substr would throw std::out_of_range for an offset
  // beyond the size.
  return from >= text.size() ? std::string() : std::string(text.substr(from));
}

std::string Mid(std::string_view text, int32_t start, int32_t length) {
  check_length(length);
  return Left(Mid(text, start), length);
}

int32_t InStr(std::string_view text, std::string_view find, Compare compare) { return InStr(1, text, find, compare); }

// The position returned counts from the start of the text, not from start: InStr(3, "abcabc", "a")
// searches from offset 2, finds offset 3 and returns 4. An empty find matches at start itself,
// even just past the last character, so InStr(4, "abc", "") is 4 but InStr(5, "abc", "") is 0.
int32_t InStr(int32_t start, std::string_view text, std::string_view find, Compare compare) {
  check_start(start);
  size_t from = static_cast<size_t>(start - 1);
  if (from > text.size()) return 0;
  if (find.empty()) return start;
  size_t at = find_in(text, find, from, compare);
  return at == std::string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

// What lies before start is left out of the result: Replace("abcabc", "b", "x", 3) works on "cabc"
// and returns "caxc". A count of -1 means no limit.
std::string Replace(std::string_view text, std::string_view find, std::string_view with, int32_t start,
                    int32_t count, Compare compare) {
  check_start(start);
  if (count < -1) raise(err::invalid_call);
  std::string rest = Mid(text, start);
  // An empty find would match without moving from forward, and with count -1 the loop would never
  // end.
  if (find.empty() || count == 0) return rest;
  std::string result;
  size_t from = 0;
  int32_t replaced = 0;
  while (count == -1 || replaced < count) {
    size_t at = find_in(rest, find, from, compare);
    if (at == std::string::npos) break;
    result.append(rest, from, at - from);
    result.append(with);
    // The search goes on behind the match in rest and never looks at inserted text, so a
    // replacement that contains find isn't replaced again.
    from = at + find.size();
    ++replaced;
  }
  result.append(rest, from, std::string::npos);
  return result;
}

// The limit is the largest number of parts, and the last part keeps the remainder undivided:
// "a,b,c" with limit 2 gives "a" and "b,c". An empty text gives no parts at all, whereas "a,"
// gives "a" and an empty part.
std::vector<std::string> Split(std::string_view text, std::string_view delimiter, int32_t limit, Compare compare) {
  if (limit < -1) raise(err::invalid_call);
  std::vector<std::string> parts;
  if (text.empty() || limit == 0) return parts;
  if (delimiter.empty()) return {std::string(text)};
  size_t from = 0;
  // One place is kept for the remainder added after the loop, so limit 1 never searches and
  // returns the text whole.
  while (limit == -1 || static_cast<int32_t>(parts.size()) < limit - 1) {
    size_t at = find_in(text, delimiter, from, compare);
    if (at == std::string_view::npos) break;
    parts.emplace_back(text.substr(from, at - from));
    from = at + delimiter.size();
  }
  parts.emplace_back(text.substr(from));
  return parts;
}

std::string Join(const std::vector<std::string> &parts, std::string_view delimiter) {
  std::string result;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result.append(delimiter);
    result.append(parts[i]);
  }
  return result;
}

std::string UCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), upper_1252);
  return result;
}

std::string LCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), lower_1252);
  return result;
}

// Strips spaces alone; tabs and line breaks stay.
std::string LTrim(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string RTrim(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text) { return LTrim(RTrim(text)); }

// Orders by byte value, after lowering both sides in text mode, so "Z" comes before "_" in binary
// mode and after it in text mode. When one text begins with the other, the shorter is the lesser.
int32_t StrComp(std::string_view a, std::string_view b, Compare compare) {
  size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    // Compared unsigned, since with a signed char the accented letters from 0xC0 up would sort
    // before ASCII.
    unsigned char x = static_cast<unsigned char>(compare == Compare::text ? lower_1252(a[i]) : a[i]);
    unsigned char y = static_cast<unsigned char>(compare == Compare::text ? lower_1252(b[i]) : b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace com
