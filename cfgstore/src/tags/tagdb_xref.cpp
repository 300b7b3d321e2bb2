// The cross-reference table: one row per place where a configuration row names a tag, added
// and removed as rows change, and scanned per tag (a structure's members included).
#include <cctype>
#include <cstring>
#include <string>

#include "dbase/dbase.h"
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

// Keeps one row per use of a tag, found through an index that begins with the tag name. Adding
// fills a row reused from the deleted ones or newly started; removing renames the row to the
// marker and deletes it, which makes it available for reuse. A scan starts with xref_first_of_tag,
// which resets the shared scan state, and goes on with xref_next_of_tag for the same name. When a
// row is rewritten during a scan, xref_write_current can save the following place first, and the
// next step resumes there.
constexpr size_t kTableNameMax = 16;

// Gives exactly the column's width, so that joined values line up with the parts of the index key.
// With a width of 8, a value of 2 characters gains 6 blanks and one of 10 loses its last 2.
std::string padded(XrefColumn column, const std::string& value) {
    std::string key = value;
    const size_t width = static_cast<size_t>(dbase::f4len(xrf(column)));
    if (key.size() < width) key.append(width - key.size(), ' ');
    return key.substr(0, width);
}

// Adding and removing both pass table names through here, so the case the caller uses does not
// matter. Null gives an empty name, and only the first 16 characters count.
std::string upper_table_name(const char* name) {
    std::string upper = std::string(name != nullptr ? name : "").substr(0, kTableNameMax);
    // The cast to unsigned char is needed because toupper is undefined for negative character
    // values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string or_empty(const char* text) { return text != nullptr ? text : ""; }

// The process-wide state of the cross-reference scan of one tag.
struct Scan {
    bool structure = false;
    std::string member_name;  // the last name judged after a "."
    // The answer for member_name, kept because successive rows often carry the same name and each
    // fresh answer costs a seek in the object table.
    bool member_answer = false;
    // Set by xref_write_current and used up by the next xref_next_of_tag, which then restores the
    // place instead of skipping.
    bool position_saved = false;
    SavedPosition position;
};
Scan g_scan;

enum class Judged { take, take_member, skip, end };

// Relies on rows coming in name order. For a structure TANK, the name TANK is taken, TANK-A is
// skipped because '-' sorts before '.', TANK.LEVEL is taken if the object table marks it as a
// member, and TANK1 ends the scan because '1' sorts after '.'. For a plain tag, any longer name
// ends it.
Judged judge(const std::string& tag, const std::string& name) {
    if (name.compare(0, tag.size(), tag) != 0) return Judged::end;
    if (name.size() == tag.size()) return Judged::take;
    const char after = name[tag.size()];
    if (!g_scan.structure || static_cast<unsigned char>(after) > '.') return Judged::end;
    if (after != '.') return Judged::skip;
    if (name != g_scan.member_name) {
        g_scan.member_name = name;
        // Looking up the member moves the object table's current row, not that of the
        // cross-reference table being scanned.
        g_scan.member_answer =
            node_and_name(name) == tag && tagdb_is_member(bound().object, name.c_str()) == 1;
    }
    return g_scan.member_answer ? Judged::take_member : Judged::skip;
}

// Judges rows from the current one on until one is taken; 0 or -3.
int32_t scan_from_here(QVCFG_CDB* table, const std::string& tag, QVCFG_XREF* xref, int32_t* member) {
    dbase::Data4* data = data_of(table);
    for (; !dbase::d4eof(data); dbase::d4skip(data, 1)) {
        if (dbase::d4deleted(data)) continue;
        const Judged judged = judge(tag, text(xrf(XREFNAME)));
        if (judged == Judged::end) return TAGDB_END;
        if (judged == Judged::skip) continue;
        xref_row_to_record(table, xref);
        if (member != nullptr) *member = judged == Judged::take_member ? 1 : 0;
        table->dbfile->position = 0;
        return 0;
    }
    return TAGDB_END;
}

}  // namespace

// Makes no search for an equal row, so adding the same use twice gives two rows. The reference and
// the record number are required; the other texts may be null.
int32_t xref_add(QVCFG_CDB* table, const char* reference, const char* column, const char* table_name,
                 const char* select_value, const char* recno, const char* subrid, const char* task,
                 const char* domain) {
    if (reference == nullptr || reference[0] == '\0' || recno == nullptr || recno[0] == '\0') return -1;
    Access access(table);
    if (!access.ok()) return -1;
    bool appending = false;
    std::optional<RecordBefore> before;
    if (!start_row(table, padded(XREFNAME, kDeletedName), appending, before)) return -1;
    char name[33];
    char subscripts[17];
    // The subscripts are stored apart from the name, so uses of different elements of an array
    // share one tag name in the index.
    tagref_split(reference, name, subscripts);
    assign(xrf(XREFNAME), name);
    assign(xrf(XREFCTNAME), upper_table_name(table_name));
    assign(xrf(XREFTBLNAM), or_empty(select_value));
    assign(xrf(XREFRECID), recno);
    assign(xrf(XREFDIMEN), subscripts);
    assign(xrf(XREFCOLUMN), or_empty(column));
    assign(xrf(XREFSUBRID), or_empty(subrid));
    assign(xrf(XREFDOMAIN), or_empty(domain));
    assign(xrf(XREFTASK), or_empty(task));
    if (finish_row(table, appending, before) != 0) return -1;
    access.written();
    return access.end();
}

// Removes one row, the first live one that matches. The task is not among the values compared.
int32_t xref_remove(QVCFG_CDB* table, const char* reference, const char* column,
                    const char* table_name, const char* select_value, const char* recno,
                    const char* subrid, const char* domain) {
    Access access(table);
    if (!access.ok() || reference == nullptr) return -1;
    dbase::Data4* data = data_of(table);
    char name[33];
    char subscripts[17];
    tagref_split(reference, name, subscripts);
    const std::string ctname = upper_table_name(table_name);
    const std::string tblnam = or_empty(select_value);
    const std::string recid = or_empty(recno);
    // The parts must stand in the order of the index key, each padded to its column's width, or
    // the seek misses the row.
    const std::string key = padded(XREFNAME, name) + padded(XREFCTNAME, ctname) +
                            padded(XREFDIMEN, subscripts) + padded(XREFTBLNAM, tblnam) +
                            padded(XREFRECID, recid);
    const int rc = dbase::d4seek(data, key.c_str());
    if (rc != 0) {
        table->engine_error = rc;
        return -1;
    }
    for (; !dbase::d4eof(data); dbase::d4skip(data, 1)) {
        if (text(xrf(XREFNAME)) != name || text(xrf(XREFCTNAME)) != ctname ||
            text(xrf(XREFTBLNAM)) != tblnam || text(xrf(XREFRECID)) != recid)
            break;
        // Column, subrid and domain are not part of the key, so they are compared row by row.
        if (dbase::d4deleted(data) || text(xrf(XREFCOLUMN)) != or_empty(column) ||
            text(xrf(XREFSUBRID)) != or_empty(subrid) || text(xrf(XREFDOMAIN)) != or_empty(domain))
            continue;
        const RecordBefore before(data);
        // The marker name puts the row where the next start_row looks for a deleted row to reuse.
        assign(xrf(XREFNAME), kDeletedName);
        dbase::d4delete(data);
        if (write_current(data, before) != 0) return -1;
        access.written();
        return access.end();
    }
    table->engine_error = ECM_NOTFND;
    return -1;
}

int32_t xref_row_to_record(QVCFG_CDB*, QVCFG_XREF* xref) {
    struct Target {
        XrefColumn column;
        char* field;
        size_t size;
    };
    const Target targets[] = {
        {XREFNAME, xref->name, sizeof xref->name},       {XREFDIMEN, xref->dimen, sizeof xref->dimen},
        {XREFDOMAIN, xref->domain, sizeof xref->domain}, {XREFTASK, xref->task, sizeof xref->task},
        {XREFCTNAME, xref->ctname, sizeof xref->ctname}, {XREFTBLNAM, xref->tblnam, sizeof xref->tblnam},
        {XREFRECID, xref->recid, sizeof xref->recid},    {XREFCOLUMN, xref->column, sizeof xref->column},
        {XREFSUBRID, xref->subrid, sizeof xref->subrid},
    };
    // Clearing first leaves the bytes behind each copied text zero. The values come from the bound
    // table's current row; the table argument is not used.
    std::memset(xref, 0, sizeof *xref);
    for (const Target& t : targets) copy_field(t.field, t.size, text(xrf(t.column)));
    return 0;
}

// Rewrites the current row. A caller that is scanning passes a nonzero keep_position, because a
// changed name moves the row in the index and a skip from there would go astray.
int32_t xref_write_current(const QVCFG_XREF* xref, int32_t keep_position) {
    QVCFG_CDB* table = bound().xref;
    Access access(table);
    if (!access.ok() || xref == nullptr) return -1;
    dbase::Data4* data = data_of(table);
    if (keep_position) {
        // Must come before the assignments, while the row still stands at its old place in the
        // index.
        save_position(data, g_scan.position);
        g_scan.position_saved = true;
    }
    const RecordBefore before(data);
    assign(xrf(XREFNAME), xref->name);
    assign(xrf(XREFDIMEN), xref->dimen);
    assign(xrf(XREFDOMAIN), xref->domain);
    assign(xrf(XREFTASK), xref->task);
    assign(xrf(XREFCTNAME), xref->ctname);
    assign(xrf(XREFTBLNAM), xref->tblnam);
    assign(xrf(XREFRECID), xref->recid);
    assign(xrf(XREFCOLUMN), xref->column);
    assign(xrf(XREFSUBRID), xref->subrid);
    if (write_current(data, before) != 0) return -1;
    access.written();
    return access.end();
}

int32_t xref_first_of_tag(const char* name, QVCFG_XREF* xref, int32_t* member) {
    QVCFG_CDB* table = bound().xref;
    if (name == nullptr || xref == nullptr) return -1;
    // Drops the cached member answer and any saved place left from an earlier scan.
    g_scan = Scan();
    g_scan.structure = tagdb_is_structure(bound().object, name) == 1;
    Access access(table);
    if (!access.ok()) return -1;
    // The name is sought without padding. A seek that lands on a later row is not an error: the
    // scan judges that row and ends if its name does not fit.
    const int rc = dbase::d4seek(data_of(table), name);
    if (rc == dbase::r4eof) return TAGDB_END;
    if (rc < 0) return -1;
    return scan_from_here(table, name, xref, member);
}

// The name must be the one given to xref_first_of_tag, since the structure flag and the cached
// answer belong to that tag.
int32_t xref_next_of_tag(const char* name, QVCFG_XREF* xref, int32_t* member) {
    QVCFG_CDB* table = bound().xref;
    if (name == nullptr || xref == nullptr) return -1;
    Access access(table);
    if (!access.ok()) return -1;
    dbase::Data4* data = data_of(table);
    if (g_scan.position_saved) {
        g_scan.position_saved = false;
        const int32_t restored = restore_position(data, g_scan.position);
        if (restored != 0) return restored == TAGDB_END ? TAGDB_END : -1;
    } else if (dbase::d4skip(data, 1) < 0) {
        return -1;
    }
    return scan_from_here(table, name, xref, member);
}
