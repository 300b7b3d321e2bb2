// Tag reference records: parsing NODE:NAME[sub].EXT, the checked part setters, formatting back,
// the identifier rules and the literal classification that the expression editors use.
#include "tag_reference.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace {

bool is_valid(const TAGREF* ref) { return ref != nullptr && ref->magic == TAGREF_MAGIC; }

void clear_parts(TAGREF* ref) {
  ref->node[0] = '\0';
  ref->name[0] = '\0';
  ref->subscripts[0] = '\0';
  ref->extension[0] = '\0';
}

// An unlisted kind falls through to the extension here and in field_max, so the field and its
// limit stay matched.
char* field_of(TAGREF* ref, TAGREF_PART_KIND kind) {
  switch (kind) {
    case TAGREF_KIND_NODE: return ref->node;
    case TAGREF_KIND_NAME: return ref->name;
    case TAGREF_KIND_EXT: break;
  }
  return ref->extension;
}

size_t field_max(TAGREF_PART_KIND kind) {
  switch (kind) {
    case TAGREF_KIND_NODE: return TAGREF_NODE_MAX;
    case TAGREF_KIND_NAME: return TAGREF_NAME_MAX;
    case TAGREF_KIND_EXT: break;
  }
  return TAGREF_EXT_MAX;
}

// All checks come before the write, so a refused text leaves the old part in place. Empty text is
// valid and clears the part.
int32_t set_identifier(TAGREF* ref, TAGREF_PART_KIND kind, const char* text) {
  if (!is_valid(ref)) return TAGREF_E_INVALID;
  if (text == nullptr) return TAGREF_E_NULL;
  const size_t length = std::strlen(text);
  if (length > field_max(kind)) return TAGREF_E_LENGTH;
  if (!tagref_ident_valid(kind, text)) return TAGREF_E_CHAR;
  std::memmove(field_of(ref, kind), text, length + 1);  // the text may be the part itself
  return TAGREF_OK;
}

// Parse steps take tokens as views of the work text; the setters want terminated texts.
int32_t set_part(int32_t (*setter)(TAGREF*, const char*), TAGREF* ref, std::string_view token) {
  // The temporary string lives only until the setter returns, so a setter must copy the text, as
  // those here do.
  return setter(ref, std::string(token).c_str());
}

}  // namespace

extern "C" {

TAGREF* tagref_new(void) {
  auto* ref = new (std::nothrow) TAGREF;
  if (ref != nullptr) tagref_clear(ref);
  return ref;
}

void tagref_free(TAGREF* ref) {
  if (!is_valid(ref)) return;
  ref->magic = 0;
  delete ref;
}

// Unlike the setters, this accepts a record without the magic. A record not obtained from
// tagref_new must pass through here before other calls accept it.
int32_t tagref_clear(TAGREF* ref) {
  if (ref == nullptr) return TAGREF_E_NULL;
  ref->magic = TAGREF_MAGIC;
  clear_parts(ref);
  return TAGREF_OK;
}

// A dot is allowed in names, even as the first character, while a digit is refused only there.
int32_t tagref_ident_char(TAGREF_PART_KIND kind, char c, int32_t first) {
  auto byte = static_cast<unsigned char>(c);
  if (byte == '@' || byte == '$' || byte == '_') return 1;
  if (byte == '.' && kind == TAGREF_KIND_NAME) return 1;
  if (std::isalpha(byte)) return 1;
  return (!first && std::isdigit(byte)) ? 1 : 0;
}

int32_t tagref_ident_valid(TAGREF_PART_KIND kind, const char* text) {
  if (text == nullptr) return 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (!tagref_ident_char(kind, *p, p == text)) return 0;
  }
  return 1;
}

int32_t tagref_set_node(TAGREF* ref, const char* text) {
  return set_identifier(ref, TAGREF_KIND_NODE, text);
}

int32_t tagref_set_name(TAGREF* ref, const char* text) {
  return set_identifier(ref, TAGREF_KIND_NAME, text);
}

int32_t tagref_set_ext(TAGREF* ref, const char* text) {
  return set_identifier(ref, TAGREF_KIND_EXT, text);
}

int32_t tagref_set_subscripts(TAGREF* ref, const char* text) {
  if (!is_valid(ref)) return TAGREF_E_INVALID;
  if (text == nullptr) return TAGREF_E_NULL;
  // A null array makes this a pure check. Every failure, including a subscript out of range, is
  // reported as TAGREF_E_LIST.
  if (tagref_parse_subscripts(text, nullptr, 0) < 0) return TAGREF_E_LIST;
  const size_t length = std::strlen(text);
  if (length > TAGREF_SUBSCRIPTS_MAX) return TAGREF_E_COUNT;
  std::memmove(ref->subscripts, text, length + 1);
  return TAGREF_OK;
}

// Each separator closes the token before it, and the rest is stored after the loop.
// "N1:TAG[3].EXT" stores "N1" at index 2, "TAG" at 6 and "[3]" at 9, then "EXT" as the last token.
// An error after the clearing can leave some parts filled.
int32_t tagref_parse(TAGREF* ref, const char* text) {
  if (!is_valid(ref)) return TAGREF_E_INVALID;
  if (text == nullptr) return TAGREF_E_NULL;
  const size_t length = std::strlen(text);
  if (length > TAGREF_TEXT_MAX) return TAGREF_E_LENGTH;
  // A work copy: the text may be one of the record's own parts, which the clearing empties.
  char copy[TAGREF_TEXT_MAX + 1];
  std::memcpy(copy, text, length + 1);
  const std::string_view work(copy, length);
  clear_parts(ref);

  bool seen_node = false;
  bool seen_subscripts = false;
  bool seen_dot = false;
  size_t start = 0;
  int32_t rc = TAGREF_OK;
  for (size_t i = 0; i < work.size() && rc == TAGREF_OK; ++i) {
    const std::string_view token = work.substr(start, i - start);
    switch (work[i]) {
      case ':':
        // A node must come first and cannot be empty.
        if (seen_node || seen_subscripts || seen_dot || token.empty()) {
          rc = TAGREF_E_SYNTAX;
        } else {
          rc = set_part(tagref_set_node, ref, token);
          seen_node = true;
          start = i + 1;
        }
        break;
      case '[':
        // Only the first bracket separates; later ones belong to the subscript token.
        if (seen_subscripts) break;
        // Subscripts go before the extension, so "A.B[1]" is refused.
        if (seen_dot) {
          rc = TAGREF_E_SYNTAX;
        } else {
          rc = set_part(tagref_set_name, ref, token);
          seen_subscripts = true;
          start = i;  // the subscript token keeps its brackets
        }
        break;
      case '.':
        // The first dot always starts the extension, so a name containing a dot can come only from
        // tagref_set_name, never from parsing.
        if (seen_dot || i + 1 == work.size()) {
          rc = TAGREF_E_SYNTAX;
        } else {
          rc = set_part(seen_subscripts ? tagref_set_subscripts : tagref_set_name, ref, token);
          seen_dot = true;
          start = i + 1;
        }
        break;
      default:
        break;
    }
  }
  if (rc != TAGREF_OK) return rc;

  const std::string_view last = work.substr(start);
  if (seen_dot) {
    rc = set_part(tagref_set_ext, ref, last);
  } else if (seen_subscripts) {
    rc = set_part(tagref_set_subscripts, ref, last);
  } else {
    rc = set_part(tagref_set_name, ref, last);
  }
  if (rc != TAGREF_OK) return rc;
  // The setters accept an empty name, so texts such as "[1]", "N:" or ".X" are caught only here.
  if (ref->name[0] == '\0') return TAGREF_E_SYNTAX;
  // The parts can each fit and still be too long together. This bound lets tagref_ct_lookup format
  // its key uncut; parts changed later through the setters do not pass this check.
  if (tagref_format(ref, TAGREF_PARTS_NO_SUBSCRIPTS, nullptr, 0) > TAGREF_NAME_MAX) return TAGREF_E_LENGTH;
  return TAGREF_OK;
}

// An extension is dropped and reported as an error, but the other parsed parts stay in the record.
int32_t tagref_parse_noext(TAGREF* ref, const char* text) {
  int32_t rc = tagref_parse(ref, text);
  if (rc != TAGREF_OK) return rc;
  if (ref->extension[0] != '\0') {
    ref->extension[0] = '\0';
    return TAGREF_E_EXTENSION;
  }
  return TAGREF_OK;
}

// Returns the full count even when the text is cut or no buffer is given, so callers can measure
// first. Node "N1" alone writes two characters but returns 3.
int32_t tagref_format(const TAGREF* ref, uint32_t mask, char* buffer, int32_t length) {
  if (!is_valid(ref)) return TAGREF_E_INVALID;
  std::string out;
  size_t needed = 0;
  if ((mask & TAGREF_PART_NODE) && ref->node[0] != '\0') {
    out += ref->node;
    // The node alone is written without its colon but still counted with it.
    if (mask != TAGREF_PART_NODE) out += ':';
    needed += std::strlen(ref->node) + 1;
  }
  if (mask & TAGREF_PART_NAME) {
    out += ref->name;
    needed += std::strlen(ref->name);
  }
  if (mask & TAGREF_PART_SUBSCRIPTS) {
    out += ref->subscripts;
    needed += std::strlen(ref->subscripts);
  }
  if ((mask & TAGREF_PART_EXT) && ref->extension[0] != '\0') {
    out += '.';
    out += ref->extension;
    needed += std::strlen(ref->extension) + 1;
  }
  if (buffer != nullptr && length > 0) {
    // The length excludes the terminator, so the buffer must hold length + 1 bytes.
    size_t n = out.copy(buffer, static_cast<size_t>(length));
    buffer[n] = '\0';
  }
  return static_cast<int32_t>(needed);
}

// Success is 0 and refusal -1, the reverse sense of the 1 and 0 from tagref_ident_char. The node
// rules apply, so a leading dot is refused.
int32_t tagref_can_start(const char* text) {
  if (text == nullptr || text[0] == '\0') return -1;
  return tagref_ident_char(TAGREF_KIND_NODE, text[0], 1) ? 0 : -1;
}

// Only the first character decides. Since tagref_can_start refuses digits and dots, "5" and ".5"
// reach the test for 2, while "A5" gives 1. Empty text gives -1.
int32_t value_kind(const char* text) {
  if (text == nullptr) return -1;
  if (tagref_can_start(text) == 0) return 1;
  const char c = text[0];
  if (c == '\'') return 3;
  if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-') return 2;
  return -1;
}

}  // extern "C"
