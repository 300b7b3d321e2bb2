// The object table: tags by name, their attributes, adding, changing and deleting tag rows,
// the members of structures and the release of a tag's segment place.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dbase/dbase.h"
#include "model/keyfile.h"
#include "model/model.h"
#include "table/table_errors.h"
#include "table/table_layer.h"
#include "tags/tag_records.h"
#include "tag_reference.h"
#include "tags/tag_text.h"
#include "tags/tagdb.h"
#include "tags/tagdb_internal.h"

using namespace tagdb;

namespace {

// Reads and writes the rows of the object table, using one attribute table that ties an attribute
// id to its column and to its field in a tag record. Lookups and edits open an Access, seek the
// tag by its padded name and then work on the engine's current record. Edits take a RecordBefore
// ahead of the first assignment, so that a failed write can be put back. Changing a tag's type,
// domain, dimension or name first returns its elements to the type table. Member scans share one
// saved position, so the first-member call must precede the next-member calls.
struct Attribute {
    int32_t id;
    ObjectColumn column;
    size_t offset;  // of the field in QVCFG_TAG
    size_t kept;    // characters kept
};

// Segment, offset and size have no entry here, so tag_row_to_record leaves them out and no
// attribute id reaches them. The kept length excludes the terminator: a type of 8 characters is
// read into 9 bytes.
constexpr Attribute kAttributes[] = {
    {TAGDB_TYPE, TAGTYPE, offsetof(QVCFG_TAG, type), 8},
    {TAGDB_DESCR, TAGDESCR, offsetof(QVCFG_TAG, descr), 80},
    {TAGDB_DEFAULT, TAGDEFAULT, offsetof(QVCFG_TAG, default_value), 80},
    {TAGDB_TASK, TASKNAME, offsetof(QVCFG_TAG, task), 16},
    {TAGDB_DOMAIN, TAGDOMAIN, offsetof(QVCFG_TAG, domain), 8},
    {TAGDB_DIMEN, TAGDIMEN, offsetof(QVCFG_TAG, dimen), 16},
    {TAGDB_MSGLEN, TAGMSGLEN, offsetof(QVCFG_TAG, msglen), 5},
    {TAGDB_PERWHEN, TAGPERWHEN, offsetof(QVCFG_TAG, perwhen), 6},
    {TAGDB_NAME, TAGNAME, offsetof(QVCFG_TAG, name), 32},
    {TAGDB_CHGBITS, TAGCHGBITS, offsetof(QVCFG_TAG, chgbits), 3},
    {TAGDB_FLAGS, TAGFLAGS, offsetof(QVCFG_TAG, flags), 4},
};

const Attribute* attribute(int32_t id) {
    for (const Attribute& a : kAttributes)
        if (a.id == id) return &a;
    return nullptr;
}

char* field_of(QVCFG_TAG* tag, const Attribute& a) { return reinterpret_cast<char*>(tag) + a.offset; }
const char* field_of(const QVCFG_TAG* tag, const Attribute& a) {
    return reinterpret_cast<const char*>(tag) + a.offset;
}

// The model's column of the object table of that name, or null.
QVCFG_FLD* model_column(QVCFG_CDB* table, const char* name) {
    for (QVCFG_FLD* fld = table->first_field; fld != nullptr; fld = fld->next)
        if (std::strcmp(fld->name, name) == 0) return fld;
    return nullptr;
}

bool keyed(ObjectColumn column) { return column == TAGPERWHEN || column == TAGCHGBITS; }
// Call this only for a column that keyed accepts, because anything other than TAGPERWHEN yields
// TAGCHGBITS.
const char* column_name(ObjectColumn column) { return column == TAGPERWHEN ? "TAGPERWHEN" : "TAGCHGBITS"; }

// The table stores the key token of the persistence and change-bit columns, tag records carry
// its label; a value the key list does not hold passes unchanged.
std::string to_token(QVCFG_CDB* table, ObjectColumn column, const std::string& label) {
    if (!keyed(column)) return label;
    const QVCFG_FLD* fld = model_column(table, column_name(column));
    // A model without the column is treated like a label the key list lacks: the null token makes
    // the value pass through as it is.
    const char* token = fld != nullptr ? key_token_of_label(fld->key_list, label.c_str(), false) : nullptr;
    return token != nullptr ? token : label;
}
std::string to_label(QVCFG_CDB* table, ObjectColumn column, const std::string& token) {
    if (!keyed(column)) return token;
    const QVCFG_FLD* fld = model_column(table, column_name(column));
    const char* label = fld != nullptr ? key_entry_of_token(fld->key_list, token.c_str(), false) : nullptr;
    return label != nullptr ? label : token;
}

// The name part of a reference (node, name and extension), padded to the key's width.
std::string name_key(const char* reference) {
    char name[33];
    char subscripts[17];
    tagref_split(reference != nullptr ? reference : "", name, subscripts);
    std::string key = name;
    const size_t width = static_cast<size_t>(dbase::f4len(obj(TAGNAME)));
    // Filling the column's width makes the seek look for the whole name rather than the beginning
    // of a longer one. With a width of 32, a name of 5 characters gains 27 blanks.
    if (key.size() < width) key.append(width - key.size(), ' ');
    return key;
}

bool has_flag(const std::string& flags, char flag) { return flags.find(flag) != std::string::npos; }

// Seeks the tag on an access the caller holds; true when a live row holds it.
bool seek_tag(QVCFG_CDB* table, const char* reference) {
    dbase::Data4* data = data_of(table);
    const int rc = dbase::d4seek(data, name_key(reference).c_str());
    // The engine can land on a row that is marked deleted but still indexed; that counts as not
    // found, although the seek itself returned 0.
    const bool found = rc == 0 && !dbase::d4deleted(data);
    // The table layer's position follows the engine's: on a row, or the end code of the move.
    table->dbfile->position = found ? 0 : (rc != 0 ? rc : ECM_NOTFND);
    if (!found) table->engine_error = ECM_NOTFND;
    return found;
}

// The segment release: the tag's elements go back to its type's segment as deleted space.
int32_t release_segment(bool attribute_change) {
    const std::string segment = text(obj(TAGSEGMENT));
    if (segment.empty()) return 0;
    QVCFG_CDB* types = bound().type;
    Access access(types);
    if (!access.ok()) return -1;
    dbase::Data4* data = data_of(types);
    const int32_t count = tagdims_element_count(text(obj(TAGDIMEN)).c_str());
    const std::string domain = text(obj(TAGDOMAIN));
    const std::string type = text(obj(TAGTYPE));
    const long number = std::atol(segment.c_str());
    int32_t result = -1;
    // Walks the type table from the top and stops at the first live row with the same domain, type
    // and segment. Segment numbers are compared as numbers, so differing leading zeros or blanks
    // do not matter.
    for (int rc = dbase::d4top(data); rc == 0 && !dbase::d4eof(data); rc = dbase::d4skip(data, 1)) {
        if (dbase::d4deleted(data) || !same_text(text(typ(SEGDOMAIN)), domain) ||
            !same_text(text(typ(SEGTYPE)), type) || std::atol(text(typ(SEGSEGMENT)).c_str()) != number)
            continue;
        // A blank count reads as 0. With 3 elements already deleted and a tag of 10 elements, the
        // column becomes 13.
        const unsigned long deleted = std::strtoul(text(typ(SEGDELCNT)).c_str(), nullptr, 10);
        const RecordBefore before(data);
        assign(typ(SEGDELCNT), std::to_string(deleted + static_cast<unsigned long>(count)));
        result = write_current(data, before);
        access.written();
        break;
    }
    if (access.end() != 0) result = -1;
    // Blanks the place only in the record buffer; the caller writes the row. The blank segment
    // also keeps a second attribute change on the same row from counting the elements again.
    if (attribute_change) {
        assign(obj(TAGSEGMENT), "");
        assign(obj(TAGOFFSET), "");
    }
    return result;
}

// Assigns one attribute of the current row (releasing the segment place first for the
// attributes that decide it).
void assign_attribute(QVCFG_CDB* table, const Attribute& a, const char* value) {
    // The release has to come before the assignment, since it reads the old values from the same
    // record that the assignment overwrites.
    if (a.column == TAGTYPE || a.column == TAGDOMAIN || a.column == TAGDIMEN || a.column == TAGNAME)
        release_segment(true);
    assign(obj(a.column), to_token(table, a.column, value));
}

int32_t read_attribute(QVCFG_CDB* table, const Attribute& a, char* buffer, size_t size) {
    dbase::Field4* column = obj(a.column);
    if (column == nullptr) {
        table->engine_error = ECM_READF;
        return -1;
    }
    copy_field(buffer, size, to_label(table, a.column, text(column)));
    return 0;
}

// The saved place of the member scan.
SavedPosition g_member_position;

}  // namespace

// Leaves the found row current for the caller. A lock that cannot be had also answers 0, the same
// as a missing tag.
int32_t tagdb_find_tag(QVCFG_CDB* table, const char* reference) {
    Access access(table);
    if (!access.ok()) return 0;
    return seek_tag(table, reference) ? 1 : 0;
}

// The length counts the terminator, so a longer value is cut to length - 1 characters. A missing
// tag gives -1 and leaves the buffer untouched.
int32_t tagdb_get_attr(QVCFG_CDB* table, int32_t id, const char* name, char* buffer, int32_t length) {
    const Attribute* a = attribute(id);
    if (a == nullptr || name == nullptr || name[0] == '\0' || buffer == nullptr || length <= 0) return -1;
    Access access(table);
    if (!access.ok() || !seek_tag(table, name)) return -1;
    return read_attribute(table, *a, buffer, static_cast<size_t>(length));
}

int32_t tagdb_set_attr(QVCFG_CDB* table, int32_t id, const char* name, const char* value) {
    const Attribute* a = attribute(id);
    if (a == nullptr || name == nullptr || value == nullptr) return -1;
    Access access(table);
    if (!access.ok() || !seek_tag(table, name)) return -1;
    // Taken after the seek and before the assignment, so it holds the row exactly as it stood when
    // the write has to be undone.
    const RecordBefore before(data_of(table));
    assign_attribute(table, *a, value);
    access.written();
    const int32_t rc = write_current(data_of(table), before);
    return access.end() == 0 ? rc : -1;
}

// Reads whichever row is current and takes no lock, so the caller must hold an access and have
// positioned the table. Record fields outside the attribute table are not touched, which is why
// callers zero the record first.
int32_t tag_row_to_record(QVCFG_CDB* table, QVCFG_TAG* tag) {
    for (const Attribute& a : kAttributes)
        if (read_attribute(table, a, field_of(tag, a), a.kept + 1) != 0) return -1;
    return 0;
}

int32_t tagdb_read_tag(QVCFG_CDB* table, const char* name, QVCFG_TAG* tag) {
    if (tag == nullptr) return -1;
    Access access(table);
    if (!access.ok() || !seek_tag(table, name)) return -1;
    // Cleared only once the tag is found, so a failed lookup leaves the caller's record as it was.
    std::memset(tag, 0, sizeof *tag);
    return tag_row_to_record(table, tag);
}

// Applies the attributes chosen by the mask to one record buffer and writes it once, so the row
// changes as a whole or is put back. The task has no entry in the order below and is not changed
// here.
int32_t tagdb_update_tag(QVCFG_CDB* table, const char* name, const QVCFG_TAG* tag, uint32_t mask) {
    struct Change {
        uint32_t bit;
        int32_t id;
    };
    static constexpr Change kOrder[] = {
        {TAG_CHG_NAME, TAGDB_NAME},       {TAG_CHG_TYPE, TAGDB_TYPE},     {TAG_CHG_DIMEN, TAGDB_DIMEN},
        {TAG_CHG_DOMAIN, TAGDB_DOMAIN},   {TAG_CHG_DESCR, TAGDB_DESCR},   {TAG_CHG_DEFAULT, TAGDB_DEFAULT},
        {TAG_CHG_MSGLEN, TAGDB_MSGLEN},   {TAG_CHG_PERWHEN, TAGDB_PERWHEN}, {TAG_CHG_CHGBITS, TAGDB_CHGBITS},
        {TAG_CHG_FLAGS, TAGDB_FLAGS},
    };
    if (tag == nullptr) return -1;
    Access access(table);
    if (!access.ok() || !seek_tag(table, name)) return -1;
    const RecordBefore before(data_of(table));
    // With name and type both in the mask, the name change releases the segment using the old type
    // and dimension. The type change then finds the segment blank and releases nothing, so the
    // elements are counted once.
    for (const Change& change : kOrder) {
        if ((mask & change.bit) == 0) continue;
        // The lookup cannot return null, because each id in the order above has an entry in the
        // attribute table.
        const Attribute& a = *attribute(change.id);
        assign_attribute(table, a, field_of(tag, a));
    }
    if (write_current(data_of(table), before) != 0) return -1;
    access.written();
    return access.end();
}

// Adding a name that already has a live row overwrites that row instead of making a second one.
// Name and type are required; the other texts may be null and are stored as blanks.
int32_t tagdb_add_tag(QVCFG_CDB* table, const char* name, const char* type, const char* descr,
                      const char* default_value, const char* domain, const char* dimen,
                      const char* msglen, const char* chgbits, const char* perwhen,
                      const char* flags, const char* task) {
    if (name == nullptr || name[0] == '\0' || type == nullptr || type[0] == '\0') return -1;
    Access access(table);
    if (!access.ok()) return -1;
    bool appending = false;
    std::optional<RecordBefore> before;
    // For an existing row, appending stays false and before holds the old record, which is the
    // form finish_row expects for a rewrite. Otherwise start_row reuses a deleted row or begins a
    // new one.
    if (seek_tag(table, name)) before.emplace(data_of(table));
    else if (!start_row(table, name_key(kDeletedName), appending, before)) return -1;
    auto text_or_empty = [](const char* t) { return std::string(t != nullptr ? t : ""); };
    assign(obj(TAGNAME), name);
    assign(obj(TASKNAME), text_or_empty(task));
    assign(obj(TAGTYPE), type);
    assign(obj(TAGDESCR), text_or_empty(descr));
    assign(obj(TAGDEFAULT), text_or_empty(default_value));
    assign(obj(TAGSEGMENT), "");
    assign(obj(TAGOFFSET), "");
    assign(obj(TAGSIZE), "");
    assign(obj(TAGFLAGS), text_or_empty(flags));
    assign(obj(TAGDOMAIN), text_or_empty(domain));
    assign(obj(TAGDIMEN), text_or_empty(dimen));
    assign(obj(TAGMSGLEN), text_or_empty(msglen));
    assign(obj(TAGPERWHEN), to_token(table, TAGPERWHEN, text_or_empty(perwhen)));
    assign(obj(TAGCHGBITS), to_token(table, TAGCHGBITS, text_or_empty(chgbits)));
    if (finish_row(table, appending, before) != 0) return -1;
    access.written();
    return access.end();
}

// Deletes the row the table stands on, with its members first if it is a structure, and leaves the
// table on the following row, or on the last row when none follows.
int32_t tagdb_delete_current(QVCFG_CDB* table) {
    Access access(table);
    if (!access.ok()) return -1;
    dbase::Data4* data = data_of(table);
    QVCFG_TAG tag{};
    const int32_t rc = tag_row_to_record(table, &tag);
    if (rc != 0) return rc;
    const int32_t recno = dbase::d4recno(data);
    if (has_flag(tag.flags, 'S')) {
        QVCFG_TAG member{};
        // Each step saves the place of the next row before it returns, so renaming and deleting
        // the current member does not disturb the scan.
        for (int32_t m = tagdb_first_member(tag.name, &member); m == 0; m = tagdb_next_member(tag.name, &member)) {
            const RecordBefore before(data);
            assign(obj(TAGNAME), kDeletedName);
            dbase::d4delete(data);
            if (write_current(data, before) != 0) return -1;
            access.written();
        }
    }
    // The member scan moved the table, so the structure's own row is fetched again by its record
    // number.
    if (dbase::d4go(data, recno) != 0) return -1;
    SavedPosition next;
    // The place must be saved before the rename: the marker name moves the row to the front of the
    // index, where a skip would no longer lead to its old neighbour.
    save_position(data, next);
    const RecordBefore before(data);
    assign(obj(TAGNAME), kDeletedName);
    dbase::d4delete(data);
    if (write_current(data, before) != 0) return -1;
    access.written();
    restore_position(data, next);
    cdb_read_keys(table);
    return access.end();
}

// Fills the model's field buffers from a tag record without reading a row. Fields that the model
// lacks or that have no buffer are passed over.
void tagdb_load_fields(QVCFG_CDB* table, const QVCFG_TAG* tag) {
    if (table == nullptr || tag == nullptr) return;
    for (const Attribute& a : kAttributes) {
        if (a.column == TASKNAME) continue;
        QVCFG_FLD* fld = model_column(table, dbase::f4name(obj(a.column)));
        // The size is the width plus one for the terminator, as copy_field counts it.
        if (fld != nullptr && fld->value != nullptr) copy_field(fld->value, static_cast<size_t>(fld->width) + 1, field_of(tag, a));
    }
    if (QVCFG_SELFLD* first = table->first_select; first != nullptr && first->value != nullptr)
        copy_field(first->value, static_cast<size_t>(first->width) + 1, tag->name);
    if (QVCFG_DOMFLD* domain = table->domain_field; domain != nullptr && domain->value != nullptr)
        copy_field(domain->value, static_cast<size_t>(domain->width) + 1, tag->domain);
}

// The seek makes the named tag's row current, so a caller in the middle of an object table scan
// must save its place first. A missing tag or a failed lock answers 0.
int32_t tagdb_is_member(QVCFG_CDB* table, const char* name) {
    Access access(table);
    return access.ok() && seek_tag(table, name) && has_flag(text(obj(TAGFLAGS)), 'M') ? 1 : 0;
}

int32_t tagdb_is_structure(QVCFG_CDB* table, const char* name) {
    Access access(table);
    return access.ok() && seek_tag(table, name) && has_flag(text(obj(TAGFLAGS)), 'S') ? 1 : 0;
}

// Returns TAGDB_END both for a tag that is missing or no structure and for a structure without
// members.
int32_t tagdb_first_member(const char* structure, QVCFG_TAG* tag) {
    QVCFG_CDB* table = bound().object;
    Access access(table);
    if (!access.ok() || structure == nullptr || tag == nullptr) return -1;
    if (!seek_tag(table, structure) || !has_flag(text(obj(TAGFLAGS)), 'S')) return TAGDB_END;
    // The structure's row is current here, so the saved place is the row after it, where the
    // next-member call begins.
    save_position(data_of(table), g_member_position);
    return tagdb_next_member(structure, tag);
}

int32_t tagdb_next_member(const char* structure, QVCFG_TAG* tag) {
    QVCFG_CDB* table = bound().object;
    Access access(table);
    if (!access.ok() || structure == nullptr || tag == nullptr) return -1;
    dbase::Data4* data = data_of(table);
    const int32_t restored = restore_position(data, g_member_position);
    if (restored != 0) return restored == TAGDB_END ? TAGDB_END : -1;
    char base[33];
    char subscripts[17];
    tagref_split(structure, base, subscripts);
    for (; !dbase::d4eof(data); dbase::d4skip(data, 1)) {
        const std::string name = text(obj(TAGNAME));
        // Rows come in name order, so the first name without the base as its beginning ends the
        // scan. For base TANK, TAP ends it, while TANK2 shares the beginning and is only passed
        // over below, because its own name part is not TANK.
        if (name.compare(0, std::strlen(base), base) != 0) return TAGDB_END;
        if (dbase::d4deleted(data) || node_and_name(name) != base || !has_flag(text(obj(TAGFLAGS)), 'M'))
            continue;
        std::memset(tag, 0, sizeof *tag);
        if (tag_row_to_record(table, tag) != 0) return -1;
        // Saved while the member is still current, so the caller may change, move or delete that
        // row before asking for the next one.
        save_position(data, g_member_position);
        return 0;
    }
    return TAGDB_END;
}

// Acts on the current row of the object table and leaves its segment and offset columns as they
// are, unlike the release made by an attribute change.
int32_t tagdb_release_segment(QVCFG_CDB* table) {
    if (data_of(table) == nullptr) return -1;
    return release_segment(false);
}
