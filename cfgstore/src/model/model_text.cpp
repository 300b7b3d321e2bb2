/*
 * Replaces heap texts, pads and trims fixed-width fields, and compares or checks names. The
 * functions keep no state between calls. Null counts as blank or empty, yet it equals nothing, not
 * even another null.
 */
#include "model/model_text.h"
#include "str_helpers.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

bool model_replace(char** slot, const char* text) {
  // The copy is made before the old text is freed, so text may point into *slot and a failed copy
  // leaves *slot as it was.
  char* copy = str_dup(text);
  if (text != nullptr && copy == nullptr) return false;
  std::free(*slot);
  *slot = copy;
  return true;
}

bool text_is_blank(const char* text) {
  if (text == nullptr) return true;
  for (; *text != '\0'; ++text) {
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  }
  return true;
}

void text_copy_padded(char* field, const char* text, size_t width) {
  size_t length = text == nullptr ? 0 : std::strlen(text);
  // Longer text is cut: "ABCDE" in width 3 gives ABC and no padding.
  if (length > width) length = width;
  if (length > 0) std::memcpy(field, text, length);
  std::memset(field + length, ' ', width - length);
}

bool text_equal_nocase(const char* a, const char* b) {
  return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

bool text_equal(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

bool text_is_bare_name(const char* text, const char* extra) {
  if (text == nullptr || text[0] == '\0') return false;
  for (const char* p = text; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (!std::isalnum(c) && c != '_' && c != '-' && std::strchr(extra, c) == nullptr) return false;
  }
  return true;
}

std::string text_trimmed_right(const char* value) {
    std::string text = value != nullptr ? value : "";
    const size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}
