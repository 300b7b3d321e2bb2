// The end of a tag edit: the cross references follow the new name, and the object table gets
// the new attributes (a structure's members first).
#include <cstring>

#include "table/table_errors.h"
#include "tags/tag_records.h"
#include "tags/tag_text.h"
#include "tags/tagdb.h"
#include "tags/tagdb_internal.h"
#include "tags/tgedit.h"
#include "tags/tgedit_record.h"
#include "tags/tgedit_steps.h"

// Walks the references of the old name and writes each row back, with its name rebuilt around the
// new tag where possible. A failed write ends the walk with -1, and the rows before it keep their
// new names.
int32_t tgedit_rename_xrefs(QVCFG_TGEDIT* edit) {
    const char* old_name = edit->old_tag.name;
    QVCFG_XREF xref{};
    int32_t member = 0;
    int32_t rc = xref_first_of_tag(old_name, &xref, &member);
    for (; rc == 0; rc = xref_next_of_tag(old_name, &xref, &member)) {
        char name[sizeof xref.name];
        // A name that cannot be built stays as it was.
        if (tagref_rebuild(&edit->new_tag, xref.name, "", member, name, sizeof name) == 0) {
            // Clearing the whole field first leaves no tail of a longer old name and keeps the
            // copy terminated, since the rebuilt name has a buffer of the same size.
            std::memset(xref.name, 0, sizeof xref.name);
            std::memcpy(xref.name, name, std::strlen(name));
        }
        if (xref_write_current(&xref, 1) != 0) return -1;
    }
    return rc == TAGDB_END ? 0 : -1;
}

// Members are found through the old name of the structure, so the structure's own record is
// changed only after all of them.
int32_t tgedit_update_tags(QVCFG_TGEDIT* edit) {
    if (edit == nullptr) return -1;
    QVCFG_CDB* object = tagdb::bound().object;
    const QVCFG_TAG& tag = edit->new_tag;
    const uint32_t mask = edit->change_mask;
    // Members are touched only for a structure, and only when the mask has one of the
    // TAG_CHG_REFERENCES bits.
    if (std::strchr(tag.flags, 'S') != nullptr && (mask & TAG_CHG_REFERENCES) != 0) {
        QVCFG_TAG member{};
        int32_t rc = tagdb_first_member(edit->old_tag.name, &member);
        for (; rc == 0; rc = tagdb_next_member(edit->old_tag.name, &member)) {
            char old_name[sizeof member.name];
            // The old name is saved before the record is changed, because tagdb_update_tag needs
            // it to find the row.
            std::memcpy(old_name, member.name, sizeof old_name);
            // Members take over the domain and dimensions of the structure; their other attributes
            // stay as read, apart from the name.
            std::memcpy(member.domain, tag.domain, sizeof member.domain);
            std::memcpy(member.dimen, tag.dimen, sizeof member.dimen);
            char name[sizeof member.name];
            if (tagref_rebuild(&tag, old_name, "", 1, name, sizeof name) == 0) {
                std::memset(member.name, 0, sizeof member.name);
                std::memcpy(member.name, name, std::strlen(name));
            }
            if (tagdb_update_tag(object, old_name, &member, mask) != 0) {
                cdb_report_error(object);
                return -1;
            }
        }
        if (rc != TAGDB_END) return -1;
    }
    if (tagdb_update_tag(object, edit->old_tag.name, &tag, mask) != 0) {
        cdb_report_error(object);
        return -1;
    }
    return 0;
}
