// String helpers: bounded appending, copies, ASCII letter case and trailing white space.
#include "str_helpers.h"

#include <cstdlib>
#include <cstring>

namespace {

// Letter case is changed for ASCII only, independent of the locale, so bytes of multibyte
// characters pass unchanged.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

extern "C" {

// The size is that of the whole buffer, not the space left. With "abc", size 6 and source "defg",
// three characters are copied and no terminator is written, because the buffer is full.
char *str_append(char *destination, const char *source, size_t size) {
  if (destination == nullptr || source == nullptr) return destination;
  // An unterminated destination (a full buffer from an earlier append) is not read past size.
  size_t length = strnlen(destination, size);
  size_t room = size - length;
  size_t copied = strnlen(source, room);
  memcpy(destination + length, source, copied);
  if (length + copied < size) destination[length + copied] = '\0';
  return destination;
}

// The copy comes from malloc and belongs to the caller. Null means null input or no memory.
char *str_dup(const char *text) {
  if (text == nullptr) return nullptr;
  size_t size = strlen(text) + 1;
  char *copy = static_cast<char *>(malloc(size));
  if (copy != nullptr) memcpy(copy, text, size);
  return copy;
}

char *str_end(const char *text) { return const_cast<char *>(text + strlen(text)); }

// Returns the position of the terminator, not the start as str_lower does.
char *str_lower_in_place(char *text) {
  char *p = text;
  for (; *p != '\0'; ++p) *p = ascii_lower(*p);
  return p;
}

char *str_lower(char *text) {
  str_lower_in_place(text);
  return text;
}

char *str_upper(char *text) {
  for (char *p = text; *p != '\0'; ++p) *p = ascii_upper(*p);
  return text;
}

// Text made only of white space becomes empty.
char *str_trim_right(char *text) {
  if (text == nullptr) return nullptr;
  char *end = text + strlen(text);
  while (end > text && is_white(end[-1])) --end;
  *end = '\0';
  return text;
}

// Besides raising case, this turns slashes into backslashes, so both spellings of a path compare
// equal.
char *path_text_upper(char *text) {
  if (text == nullptr) return nullptr;
  for (char *p = text; *p != '\0'; ++p) *p = *p == '/' ? '\\' : ascii_upper(*p);
  return text;
}

int32_t is_separator(const char *text) {
  return (text != nullptr && (text[0] == '\\' || text[0] == '/')) ? 1 : 0;
}

}  // extern "C"
