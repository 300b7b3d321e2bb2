// Reference texts of the tag database.
#include "tags/tag_text.h"

#include <cstring>
#include <string>

#include "tags/tag_records.h"
#include "tag_reference.h"

namespace {

// Takes tag references apart and puts them together again for the tag and cross-reference rows,
// and checks subscripts against dimension lists. The functions keep no state between calls: each
// clears its own TAGREF, lets the tagref_ and dims_ parsers do the reading, and writes only to the
// caller's buffers. The limits here leave out the terminator, so the buffers need 33 and 17 bytes,
// the widths of the name and dimen fields in the records.
constexpr size_t kNameMax = 32;
constexpr size_t kSubscriptsMax = 16;

// A text over max is stored as an empty string, not cut, so it cannot pass for a shorter name.
// Writes max + 1 bytes at most.
void put(char* buffer, size_t max, const std::string& text) {
    const std::string kept = text.size() <= max ? text : std::string();
    std::memcpy(buffer, kept.c_str(), kept.size() + 1);
}

// A text that is no tag reference still gets a name and subscripts when they fit, so that a
// cross reference can be written and removed for it.
void fallback_split(const char* reference, char* name, char* subscripts) {
    const std::string text = reference;
    const size_t bracket = text.find('[');
    if (bracket == std::string::npos) {
        put(name, kNameMax, text);
        subscripts[0] = '\0';
        return;
    }
    // The bracket stays with the subscripts: A[1 gives the name A and the subscripts [1.
    put(subscripts, kSubscriptsMax, text.substr(bracket));
    put(name, kNameMax, text.substr(0, bracket));
}

}  // namespace

int32_t tagref_split(const char* reference, char* name, char* subscripts) {
    TAGREF ref;
    tagref_clear(&ref);
    if (reference == nullptr) reference = "";
    // Formatting into a null buffer only measures; a name over 32 characters takes the fallback
    // even though it parsed.
    if (tagref_parse(&ref, reference) != TAGREF_OK ||
        tagref_format(&ref, TAGREF_PARTS_NO_SUBSCRIPTS, nullptr, 0) > static_cast<int32_t>(kNameMax)) {
        fallback_split(reference, name, subscripts);
        return -1;
    }
    tagref_format(&ref, TAGREF_PARTS_NO_SUBSCRIPTS, name, kNameMax);
    put(subscripts, kSubscriptsMax, ref.subscripts);
    return 0;
}

// Picks the base of the new reference by case, then adds the subscripts and formats it. The buffer
// is written only once the result is known to fit.
int32_t tagref_rebuild(const QVCFG_TAG* tag, const char* reference_name, const char* subscripts,
                       int32_t member, char* buffer, int32_t length) {
    if (tag == nullptr || reference_name == nullptr || buffer == nullptr || length <= 0) return -1;
    TAGREF ref;
    tagref_clear(&ref);
    if (std::strchr(tag->flags, 'M') != nullptr) {
        // The edited tag is itself a member: its new name must be sound, and the reference
        // keeps its own name.
        TAGREF check;
        tagref_clear(&check);
        if (tagref_parse(&check, tag->name) != TAGREF_OK) return -1;
        if (tagref_parse(&ref, reference_name) != TAGREF_OK) return -1;
    } else if (member) {
        // Only the extension of the old reference survives: a reference to member X of the old
        // structure becomes one to member X of the new name.
        TAGREF old;
        tagref_clear(&old);
        if (tagref_parse(&old, reference_name) != TAGREF_OK) return -1;
        if (tagref_parse_noext(&ref, tag->name) != TAGREF_OK) return -1;
        if (tagref_set_ext(&ref, old.extension) != TAGREF_OK) return -1;
    } else if (tagref_parse_noext(&ref, tag->name) != TAGREF_OK) {
        return -1;
    }
    if (tagref_set_subscripts(&ref, subscripts != nullptr ? subscripts : "") != TAGREF_OK) return -1;
    const int32_t needed = tagref_format(&ref, 0xFFFFu, nullptr, 0);
    // One character is kept for the terminator: a length of 33 admits at most 32 characters.
    if (needed < 0 || needed > length - 1) return -1;
    tagref_format(&ref, 0xFFFFu, buffer, length - 1);
    buffer[length - 1] = '\0';
    return 0;
}

int32_t tagref_subscripts_fit(const char* dims, const char* subscripts) {
    uint16_t sizes[kMaxDimensions];
    uint16_t values[kMaxDimensions];
    const int32_t size_count = dims_list_count(dims, sizes, kMaxDimensions);
    const int32_t value_count = subscripts_list_count(subscripts, values, kMaxDimensions);
    // A failed subscript parse is caught here too, since its -1 cannot equal a size count of 0 or
    // more.
    if (size_count < 0 || value_count != size_count) return -1;
    // Subscripts count from 0: for sizes 10 and 5, the values 3 and 4 fit, while 3 and 5 do not.
    for (int32_t i = 0; i < size_count; ++i)
        if (values[i] >= sizes[i]) return -1;
    return 0;
}

int32_t dims_list_count(const char* dims, uint16_t* sizes, int32_t size) {
    const int16_t count = dims_parse(dims != nullptr ? dims : "", sizes, size);
    // A count above the room given is refused, so callers never read past the entries of their
    // array.
    return count < 0 || count > size ? -1 : count;
}

int32_t subscripts_list_count(const char* subscripts, uint16_t* values, int32_t size) {
    const int16_t count = tagref_parse_subscripts(subscripts != nullptr ? subscripts : "", values, size);
    return count < 0 || count > size ? -1 : count;
}

int32_t dims_count_valid(const uint16_t* sizes, int32_t count, int32_t* count_out) {
    const int32_t elements = dims_element_count(count, sizes);
    if (elements <= 0) return -1;
    // Written only on success; otherwise the caller's value is untouched.
    if (count_out != nullptr) *count_out = elements;
    return 0;
}

// Calls dims_parse directly because dims_list_count folds every error into -1, and here a range
// error must give 0 while other errors give 1. Sizes 4 and 3 give 12.
int32_t tagdims_element_count(const char* dims) {
    uint16_t sizes[kMaxDimensions];
    const int16_t count = dims_parse(dims != nullptr ? dims : "", sizes, kMaxDimensions);
    if (count == TAGREF_E_RANGE) return 0;  // a size or the product over the limit
    if (count <= 0 || count > kMaxDimensions) return 1;
    const int32_t elements = dims_element_count(count, sizes);
    return elements > 0 ? elements : 0;
}
