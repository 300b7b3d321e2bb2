// The checks of a tag change: the new type and domain among the candidates the references
// allow, dimensions that still cover every subscript in use, a message length, and a new name
// that is sound and free (for a structure, its members' new names too).
#include "tags/tgedit_check.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "format_checked.h"
#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "tag_reference.h"
#include "tags/tag_text.h"
#include "tags/tagdb.h"
#include "tags/tagdb_internal.h"
#include "tags/tgedit_record.h"

namespace {

// The limit itself is allowed: 65536 passes and 65537 is refused.
constexpr int32_t kMaxMessageLength = 65536;

// Shows the catalogue text of key, used as a format with the arguments of kinds, under the
// caption of "Canceled"; -1.
template <typename... Args>
int32_t refuse_change(const char* key, const char* kinds, Args... args) {
    char text[1024];
    // Points at the formatted text unless formatting fails; then the raw catalogue text is shown
    // instead.
    const char* shown = text;
    if (format_checked(text, sizeof text, msg_text(key), kinds, args...) < 0) shown = msg_text(key);
    cfg_msg_canceled(shown);
    return -1;
}

// The type must match, exactly, one of the candidates that narrow_types left after all references.
int32_t check_type(const QVCFG_TGEDIT& edit) {
    const auto& types = edit.type_candidates;
    if (std::find(types.begin(), types.end(), edit.new_tag.type) != types.end()) return 0;
    return refuse_change("e_invtype", "s", edit.new_tag.type);
}

// Compares with the name of each remaining candidate; the parent in the pair plays no part here.
int32_t check_domain(const QVCFG_TGEDIT& edit) {
    for (const auto& candidate : edit.domain_candidates)
        if (candidate.first == edit.new_tag.domain) return 0;
    return refuse_change("e_invdom", "s", edit.new_tag.domain);
}

// Compares the new dimensions with the extents in use. With extents 5 and 3, the new text "6,3"
// passes, "5" is refused because the number of dimensions changes, and "5,2" is refused because
// dimension 1 needs at least 3.
int32_t check_dimensions(const QVCFG_TGEDIT& edit) {
    // The extents are written as a dimension text such as "5,3" and read back by dims_parse, so
    // both sides of the comparison come from the same parser.
    std::string used;
    for (int32_t i = 0; i < edit.dim_count && i < TGEDIT_MAX_DIMS; ++i) {
        if (i > 0) used += ',';
        used += std::to_string(std::max<uint16_t>(edit.used_extents[i], 1));
    }
    uint16_t old_sizes[TGEDIT_MAX_DIMS];
    uint16_t new_sizes[TGEDIT_MAX_DIMS];
    const int16_t old_count = dims_parse(used.c_str(), old_sizes, TGEDIT_MAX_DIMS);
    const int16_t new_count = dims_parse(edit.new_tag.dimen, new_sizes, TGEDIT_MAX_DIMS);
    // Tested ahead of the general failure below, so that a size out of range gets the message
    // about sizes and not the one about syntax.
    if (old_count == TAGREF_E_RANGE || new_count == TAGREF_E_RANGE) return refuse_change("e_baddimsiz", "s", edit.new_tag.dimen);
    // Must come before the sizes are used: a count above TGEDIT_MAX_DIMS would index past the end
    // of new_sizes.
    if (old_count < 0 || new_count < 0 || new_count > TGEDIT_MAX_DIMS)
        return refuse_change("e_baddimsyn", "s", edit.new_tag.dimen);
    if (dims_count_valid(new_sizes, new_count, nullptr) != 0) return refuse_change("e_baddimsiz", "s", edit.new_tag.dimen);
    if (new_count != old_count) return refuse_change("dimchange", "s", edit.new_tag.dimen);
    // Growing a dimension is fine; only a size below the extent in use is refused. The message
    // gets the zero-based dimension and the size it needs.
    for (int32_t i = 0; i < new_count; ++i)
        if (new_sizes[i] < old_sizes[i]) return refuse_change("dimsize", "dd", i, static_cast<int32_t>(old_sizes[i]));
    return 0;
}

// Accepts decimal digits only, so a sign or a space is refused. An empty text counts as 0 and
// passes.
int32_t check_message_length(const QVCFG_TGEDIT& edit) {
    const char* text = edit.new_tag.msglen;
    int32_t value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return refuse_change("TLENINV", "s", text);
        // The value is held at 65537, one above the limit, so a long row of digits cannot
        // overflow: the largest step is 65537 * 10 + 9. "70000" ends at 65537 and is refused.
        value = std::min(value * 10 + (*p - '0'), kMaxMessageLength + 1);
    }
    return value > kMaxMessageLength ? refuse_change("TLENTOOLONG", "s", text) : 0;
}

// Tests the new name by itself, then against the object table, and for a structure does the same
// for each member name that the rename would produce.
int32_t check_name(const QVCFG_TGEDIT& edit) {
    const QVCFG_TAG& tag = edit.new_tag;
    TAGREF ref;
    tagref_clear(&ref);
    // The name must be a plain tag name: one that parses but carries subscripts or an extension is
    // refused.
    if (tagref_parse(&ref, tag.name) != TAGREF_OK || ref.subscripts[0] != '\0' || ref.extension[0] != '\0')
        return refuse_change("e_badtagchr", "s", tag.name);
    char rebuilt[33];
    // A trial run of the rebuild that the commit does later; only its success matters here.
    if (tagref_rebuild(&tag, edit.old_tag.name, "", 0, rebuilt, sizeof rebuilt) != 0)
        return refuse_change("e_badtagchr", "s", edit.old_tag.name);
    QVCFG_CDB* object = tagdb::bound().object;
    if (tagdb_find_tag(object, tag.name) == 1) return refuse_change("ren2exist", "s", tag.name);
    // The flag 'S' marks a structure. Any other tag has no members to check.
    if (std::strchr(tag.flags, 'S') == nullptr) return 0;
    QVCFG_TAG member{};
    // Members are looked up under the old name, because nothing has been renamed yet.
    int32_t rc = tagdb_first_member(edit.old_tag.name, &member);
    for (; rc == 0; rc = tagdb_next_member(edit.old_tag.name, &member)) {
        if (tagref_rebuild(&tag, member.name, "", 1, rebuilt, sizeof rebuilt) != 0)
            return refuse_change("e_badtagsiz", "s", member.name);
        if (tagdb_find_tag(object, rebuilt) == 1) return refuse_change("ren2exist", "s", rebuilt);
    }
    return rc == TAGDB_END ? 0 : -1;
}

}  // namespace

// Checks only the attributes whose bit is set in the change mask, and stops at the first refusal,
// so the user sees one box at a time.
int32_t tgedit_check_change(QVCFG_TGEDIT* edit) {
    if (edit == nullptr) return -1;
    const uint32_t mask = edit->change_mask;
    if ((mask & TAG_CHG_TYPE) && check_type(*edit) != 0) return -1;
    if ((mask & TAG_CHG_DOMAIN) && check_domain(*edit) != 0) return -1;
    if ((mask & TAG_CHG_DIMEN) && check_dimensions(*edit) != 0) return -1;
    if ((mask & TAG_CHG_MSGLEN) && check_message_length(*edit) != 0) return -1;
    if ((mask & TAG_CHG_NAME) && check_name(*edit) != 0) return -1;
    return 0;
}
