// The build-identification record: its life, its fields and the key, release and cycle texts.
#include <cstdlib>
#include <cstring>

#include "build_id_internal.h"
#include "format.h"
#include "msg_catalogue.h"

namespace {

// An entry's position is the number kept in build_type, and its text is what build_id_write puts
// in the file and what msg_text looks up. Moving an entry therefore changes the meaning of stored
// numbers. Entry 0 also serves as the answer for unknown keys and indexes.
const char* const kTypeKeys[] = {"BID_UNKNOWN",    "BID_INSTALL",     "BID_SYSTEM",  "BID_OPTION",
                                 "BID_SUPPLEMENT", "BID_CORRECTIONS", "BID_RUNNING", "BID_QVAPP"};
const char* const kStageKeys[] = {"BID_UNKREL", "BID_DEVELOPMENT", "BID_ALPHA", "BID_BETA",
                                  "BID_PRODUCTION"};

constexpr int32_t kTypeCount = sizeof kTypeKeys / sizeof kTypeKeys[0];
constexpr int32_t kStageCount = sizeof kStageKeys / sizeof kStageKeys[0];

// Matches the whole key, case included: "BID_OPTION" gives 3 in the type table. Null and unknown
// texts give 0, so an unknown key in a file reads as entry 0 and is no parse error.
int16_t key_index(const char* const* keys, int32_t count, const char* text) {
    if (text == nullptr) return 0;
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(keys[i], text) == 0) return static_cast<int16_t>(i);
    return 0;
}

// Copies at most length characters; like the original, no terminator when the text fills
// the buffer, since callers pass the exact width they want.
char* copy_text(const char* text, char* buffer, int32_t length) {
    if (buffer == nullptr || length <= 0) return nullptr;
    // strncpy fills the rest of the buffer with zeros, so length must not exceed the real size of
    // the buffer. The 8 characters of "BID_BETA" get a terminator only from length 9 on.
    std::strncpy(buffer, text, static_cast<size_t>(length));
    return buffer;
}

// Null is stored as an empty text, and a longer text is cut to width - 1 characters, so a field
// always ends in a terminator.
void set_text(char* field, size_t width, const char* text) {
    if (text == nullptr) text = "";
    std::strncpy(field, text, width - 1);
    field[width - 1] = '\0';
}

// Scans one signed decimal number as a 16-bit value, skipping leading white space as a
// scanner does; out-of-range values wrap. Null when no number is there.
const char* scan_short(const char* text, int16_t* out) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    // A sign without a digit counts as no number, and the field behind out keeps its value.
    if (*text < '0' || *text > '9') return nullptr;
    // Unsigned arithmetic makes overflow well defined, and the low 16 bits stay right however many
    // digits follow: 70000 is stored as 4464, and -1 becomes 0xFFFF, which is -1 again as int16_t.
    uint32_t value = 0;
    while (*text >= '0' && *text <= '9') value = value * 10u + static_cast<uint32_t>(*text++ - '0');
    if (negative) value = 0u - value;
    *out = static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFFu));
    return text;
}

// Scans up to count numbers separated by dots into fields; stops at the first one missing.
void scan_numbers(const char* text, int16_t* const* fields, int32_t count) {
    // Fields are written as they are scanned, so those after the first missing number keep their
    // old values: "4.2" with three fields sets two and leaves the third alone.
    if (text == nullptr) return;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) {
            // The dot must follow the digits directly, while blanks after it are skipped by
            // scan_short. "4 .2" therefore ends after the 4, and "4. 2" gives both numbers.
            if (*text != '.') return;
            ++text;
        }
        text = scan_short(text, fields[i]);
        if (text == nullptr) return;
    }
}

char* formatted(char* buffer, int32_t length, const char* format, int32_t a, int32_t b,
                int32_t c) {
    if (buffer == nullptr || length <= 0) return nullptr;
    // A negative result becomes null, which build_id_release_text and build_id_cycle_text turn
    // into an empty text.
    if (format_snprintf(buffer, static_cast<size_t>(length), format, a, b, c) < 0) return nullptr;
    return buffer;
}

}  // namespace

namespace build_id {

const char* type_key(int32_t index) {
    // The setters store numbers unchecked, so the range is enforced here: a type of 8 or -1 gives
    // "BID_UNKNOWN".
    return kTypeKeys[index >= 0 && index < kTypeCount ? index : 0];
}
const char* stage_key(int32_t index) {
    return kStageKeys[index >= 0 && index < kStageCount ? index : 0];
}

// The block comes from malloc and belongs to the caller, who releases it with free. The text must
// not be null, as its length is taken first.
char* heap_copy(const char* text) {
    size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr) std::memcpy(copy, text, size);
    return copy;
}

}  // namespace build_id

using build_id::valid;

extern "C" {

BUILD_ID* build_id_new(void) {
    // Zeroed memory is already a complete record: type and stage are entry 0, the numbers are 0
    // and the texts are empty. Only the magic has to be added before valid() accepts it.
    auto* id = static_cast<BUILD_ID*>(std::calloc(1, sizeof(BUILD_ID)));
    if (id == nullptr) {
        build_id::set_status(BID_S_NOMEMORY);
        return nullptr;
    }
    id->magic = BUILD_ID_MAGIC;
    return id;
}

// Accepts null, but does not check the magic, so any other pointer must be a live block from
// build_id_new.
void build_id_free(BUILD_ID* id) {
    if (id == nullptr) return;
    id->magic = 0;
    std::free(id);
}

// The getters answer 0 for a null record or one without the magic, which cannot be told from a
// stored 0. The setters leave such a record untouched.
int16_t build_id_get_type(const BUILD_ID* id) { return valid(id) ? id->build_type : 0; }
void build_id_set_type(BUILD_ID* id, int16_t type) {
    if (valid(id)) id->build_type = type;
}
char* build_id_type_key(const BUILD_ID* id, char* buffer, int32_t length) {
    return valid(id) ? copy_text(build_id::type_key(id->build_type), buffer, length) : nullptr;
}
const char* build_id_type_name(int16_t index) {
    // The texts depend on the install language, which may have changed since the last call, so
    // they are brought up to date before the lookup.
    build_id_load_texts();
    return msg_text(build_id::type_key(index));
}
void build_id_parse_type(BUILD_ID* id, const char* text) {
    // An unknown key overwrites the old type with 0, unlike the release and cycle parsers, which
    // keep what they cannot read.
    if (valid(id)) id->build_type = key_index(kTypeKeys, kTypeCount, text);
}

int16_t build_id_get_stage(const BUILD_ID* id) { return valid(id) ? id->stage : 0; }
void build_id_set_stage(BUILD_ID* id, int16_t stage) {
    if (valid(id)) id->stage = stage;
}
char* build_id_stage_key(const BUILD_ID* id, char* buffer, int32_t length) {
    return valid(id) ? copy_text(build_id::stage_key(id->stage), buffer, length) : nullptr;
}
const char* build_id_stage_name(int16_t index) {
    build_id_load_texts();
    return msg_text(build_id::stage_key(index));
}
void build_id_parse_stage(BUILD_ID* id, const char* text) {
    if (valid(id)) id->stage = key_index(kStageKeys, kStageCount, text);
}

int16_t build_id_get_major(const BUILD_ID* id) { return valid(id) ? id->release_major : 0; }
int16_t build_id_get_minor(const BUILD_ID* id) { return valid(id) ? id->release_minor : 0; }
int16_t build_id_get_patch(const BUILD_ID* id) { return valid(id) ? id->release_patch : 0; }
void build_id_set_major(BUILD_ID* id, int16_t value) {
    if (valid(id)) id->release_major = value;
}
void build_id_set_minor(BUILD_ID* id, int16_t value) {
    if (valid(id)) id->release_minor = value;
}
void build_id_set_patch(BUILD_ID* id, int16_t value) {
    if (valid(id)) id->release_patch = value;
}
char* build_id_release_string(const BUILD_ID* id, char* buffer, int32_t length) {
    if (!valid(id)) return nullptr;
    return formatted(buffer, length, "%ld.%ld.%ld", id->release_major, id->release_minor,
                     id->release_patch);
}
void build_id_parse_release(BUILD_ID* id, const char* text) {
    if (!valid(id)) return;
    // The order of the addresses is the order of the numbers in the text, and must match
    // build_id_release_string for a written file to read back the same.
    int16_t* const fields[] = {&id->release_major, &id->release_minor, &id->release_patch};
    scan_numbers(text, fields, 3);
}

int16_t build_id_get_cycle_major(const BUILD_ID* id) { return valid(id) ? id->cycle_major : 0; }
int16_t build_id_get_cycle_minor(const BUILD_ID* id) { return valid(id) ? id->cycle_minor : 0; }
void build_id_set_cycle_major(BUILD_ID* id, int16_t value) {
    if (valid(id)) id->cycle_major = value;
}
void build_id_set_cycle_minor(BUILD_ID* id, int16_t value) {
    if (valid(id)) id->cycle_minor = value;
}
char* build_id_cycle_string(const BUILD_ID* id, char* buffer, int32_t length) {
    if (!valid(id)) return nullptr;
    // Both numbers are padded to two digits, so 3 and 7 give "03.07". The format has no place for
    // the last 0, which only fills the third parameter of formatted.
    return formatted(buffer, length, "%02ld.%02ld", id->cycle_major, id->cycle_minor, 0);
}
void build_id_parse_cycle(BUILD_ID* id, const char* text) {
    if (!valid(id)) return;
    int16_t* const fields[] = {&id->cycle_major, &id->cycle_minor};
    // The scan is decimal whatever the leading zeros, so "03.07" gives 3 and 7 again.
    scan_numbers(text, fields, 2);
}

char* build_id_get_os(const BUILD_ID* id, char* buffer, int32_t length) {
    return valid(id) ? copy_text(id->os, buffer, length) : nullptr;
}
void build_id_set_os(BUILD_ID* id, const char* text) {
    // The stored text also serves as a catalogue key: build_id_release_text passes it to msg_text.
    if (valid(id)) set_text(id->os, sizeof id->os, text);
}
char* build_id_get_years(const BUILD_ID* id, char* buffer, int32_t length) {
    return valid(id) ? copy_text(id->years, buffer, length) : nullptr;
}
void build_id_set_years(BUILD_ID* id, const char* text) {
    if (valid(id)) set_text(id->years, sizeof id->years, text);
}
char* build_id_get_product(const BUILD_ID* id, char* buffer, int32_t length) {
    return valid(id) ? copy_text(id->product, buffer, length) : nullptr;
}
void build_id_set_product(BUILD_ID* id, const char* text) {
    // build_id_product_text looks this text up in the catalogue too, so a product cut to the field
    // width is looked up by its cut form.
    if (valid(id)) set_text(id->product, sizeof id->product, text);
}

}  // extern "C"
