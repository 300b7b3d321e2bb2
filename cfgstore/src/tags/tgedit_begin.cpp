// Building a tag edit transaction: the old tag, the types and domains that its references
// still allow, the subscripts in use, and the references grouped by the programs that edit
// their tables.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "model/acmap.h"
#include "model/keyfile.h"
#include "model/model.h"
#include "format_checked.h"
#include "msg_catalogue.h"
#include "session/lock_registry.h"
#include "table/table_errors.h"
#include "tag_reference.h"
#include "tags/tagdb.h"
#include "tags/tagdb_internal.h"
#include "tags/tgedit.h"
#include "tags/tgedit_files.h"
#include "tags/tgedit_record.h"

namespace {

// Shows the catalogue text of key formatted with the texts in an Error box; -1.
int32_t refuse_edit(const char* key, const char* first, const char* second = "") {
    // When format_checked returns a negative value the catalogue text is shown unformatted, so the
    // user gets a box either way.
    char text[1024];
    const bool formatted = format_checked(text, sizeof text, msg_text(key), "ss", first, second) >= 0;
    tgedit_box_error(formatted ? text : msg_text(key));
    return -1;
}

// Walks the table's field list and compares names exactly, case included. Null means that the
// table has no such column, which add_reference reports as "nocol4xref".
QVCFG_FLD* column_named(QVCFG_CDB* table, const char* name) {
    for (QVCFG_FLD* fld = table->first_field; fld != nullptr; fld = fld->next)
        if (std::strcmp(fld->name, name) == 0) return fld;
    return nullptr;
}

// Raises the extent of each dimension to cover one more reference. An extent is the highest
// subscript plus one: subscript 4 gives 5, and a later reference with subscript 2 leaves it at 5.
// check_dimensions later refuses sizes below these extents. A negative count from the parser skips
// the loop, and the second bound on i keeps it inside both arrays.
void widen_extents(QVCFG_TGEDIT& edit, const char* subscripts) {
    uint16_t values[TGEDIT_MAX_DIMS];
    const int16_t count = tagref_parse_subscripts(subscripts, values, TGEDIT_MAX_DIMS);
    for (int32_t i = 0; i < count && i < TGEDIT_MAX_DIMS; ++i)
        edit.used_extents[i] = std::max<uint16_t>(edit.used_extents[i], static_cast<uint16_t>(values[i] + 1));
}

// A domain that sees the referencing row's domain as an ancestor lies below it: the tag cannot
// move there. Ancestors are followed through the candidates as they stand, in list order.
void narrow_domains(QVCFG_TGEDIT& edit, const std::string& row_domain) {
    // Each candidate pairs a domain name with the name of its parent; an empty parent ends the
    // chain. With A at the top, B under A and C under B, a reference from a row in B removes C and
    // leaves A and B.
    auto& candidates = edit.domain_candidates;
    auto find = [&](const std::string& name) {
        return std::find_if(candidates.begin(), candidates.end(),
                            [&](const auto& c) { return tagdb::same_text(c.first, name); });
    };
    for (size_t i = 0; i < candidates.size();) {
        bool below = false;
        // The row's own domain always survives, even if its parents form a loop that leads back to
        // it.
        if (!tagdb::same_text(candidates[i].first, row_domain)) {
            std::string parent = candidates[i].second;
            // A chain that comes back to a domain it passed ends after as many steps as there
            // are candidates.
            for (size_t steps = 0; !parent.empty() && steps < candidates.size(); ++steps) {
                // The parent is compared before it is looked up, so row_domain counts as an
                // ancestor even when it is not among the candidates itself.
                if (tagdb::same_text(parent, row_domain)) {
                    below = true;
                    break;
                }
                const auto up = find(parent);
                // An ancestor that is not in the list ends the walk, and the candidate is kept.
                if (up == candidates.end()) break;
                parent = up->second;
            }
        }
        // Erasing moves the next candidate into slot i, so the index advances only when the
        // current one stays.
        if (below)
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// A column that lists the tag types it accepts keeps only those among the type candidates.
void narrow_types(QVCFG_TGEDIT& edit, const QVCFG_FLD* column) {
    // A column without a key list puts no limit on the type, so the candidates stay as they are.
    const QVCFG_KEY* accepted = column->key_list;
    if (accepted == nullptr) return;
    auto& types = edit.type_candidates;
    // Successive references intersect: from candidates A, B and C, a column that accepts A and B
    // and then one that accepts B and C leave only B. The list can become empty, and then
    // check_type refuses every new type.
    types.erase(std::remove_if(types.begin(), types.end(),
                               [&](const std::string& type) {
                                   for (const QVCFG_KEY* k = accepted; k != nullptr; k = k->next)
                                       if (type == k->label) return false;
                                   return true;
                               }),
                types.end());
}

// Files a reference under its program, then its table, then as an item with its column. Both
// levels are searched first, so a program has one task and a table one entry however many
// references they have, in the order in which they were first met.
void group(QVCFG_TGEDIT& edit, QVCFG_CDB* table, QVCFG_FLD* column, const QVCFG_XREF& xref, int32_t member) {
    // A table that names no program yields the empty name. That matches the task which build puts
    // in first, so those references gather at the front of the list.
    const std::string program = table->tagedit != nullptr ? table->tagedit : "";
    auto task = std::find_if(edit.tasks.begin(), edit.tasks.end(),
                             [&](const TgeditTask& t) { return t.program == program; });
    if (task == edit.tasks.end()) {
        edit.tasks.push_back(TgeditTask{program, {}, false});
        // The iterator is taken again because push_back may move the elements and leave the old
        // one dangling. The same holds for the table entry below.
        task = edit.tasks.end() - 1;
    }
    auto entry = std::find_if(task->tables.begin(), task->tables.end(),
                              [&](const TgeditTable& t) { return t.table == table; });
    if (entry == task->tables.end()) {
        task->tables.push_back(TgeditTable{table, {}});
        entry = task->tables.end() - 1;
    }
    entry->items.push_back(TgeditItem{xref, column, static_cast<int16_t>(member)});
}

// Applies one cross reference to the transaction. The table and column are looked up before
// anything is narrowed or grouped, and a reference to an unknown one ends the whole edit with -1.
int32_t add_reference(QVCFG_TGEDIT& edit, const QVCFG_XREF& xref, int32_t member) {
    QVCFG_CDB* table = acmap_find_table(edit.session->map, xref.ctname);
    if (table == nullptr) return refuse_edit("noct4xref", xref.ctname);
    QVCFG_FLD* column = column_named(table, xref.column);
    if (column == nullptr) return refuse_edit("nocol4xref", xref.column, xref.ctname);
    widen_extents(edit, xref.dimen);
    narrow_domains(edit, xref.domain);
    // A reference to a member concerns the type of that member, so its column says nothing about
    // the type of the edited structure. Extents and domains are narrowed for both kinds.
    if (!member) narrow_types(edit, column);
    group(edit, table, column, xref, member);
    return 0;
}

// Starts the transaction with the full lists of domains and types. This must run before the
// references are read, since add_reference only takes entries away.
int32_t load_candidates(QVCFG_TGEDIT& edit) {
    if (domain_list(edit.domain_candidates) != 0) {
        cdb_report_error(tagdb::bound().domain);
        return -1;
    }
    QVCFG_CDB* types = tagdb::bound().type;
    char type[9];
    int32_t rc = type_first(types, type);
    for (; rc == 0; rc = type_next(types, type)) edit.type_candidates.emplace_back(type);
    // The loop stops at any nonzero code. Only TAGDB_END means that the list was read to its end;
    // anything else is a table error.
    if (rc != TAGDB_END) {
        cdb_report_error(types);
        return -1;
    }
    return 0;
}

// Reads the old tag, then creates the transaction and fills it from the candidate lists and the
// cross references. On failure edit may point to a half-built transaction, which the caller must
// free.
int32_t build(QVCFG_TGSESS* session, const char* old_name, QVCFG_TGEDIT*& edit) {
    QVCFG_TAG old_tag{};
    QVCFG_CDB* object = tagdb::bound().object;
    if (tagdb_read_tag(object, old_name, &old_tag) != 0) {
        cdb_report_error(object);
        return -1;
    }
    // Assigned to the caller's reference at once, so that tgedit_begin can free it when a later
    // step fails or throws.
    edit = new QVCFG_TGEDIT;
    edit->old_tag = old_tag;
    edit->session = session;
    edit->tasks.push_back(TgeditTask{});  // the tables that the library edits itself come first
    if (load_candidates(*edit) != 0) return -1;
    uint16_t sizes[TGEDIT_MAX_DIMS];
    const int16_t count = dims_parse(old_tag.dimen, sizes, TGEDIT_MAX_DIMS);
    // A count of zero or below gives a tag without dimensions. A larger count is cut to
    // TGEDIT_MAX_DIMS, the number of entries that the arrays hold.
    edit->dim_count = count > 0 ? std::min<int16_t>(count, TGEDIT_MAX_DIMS) : 0;
    // Each dimension starts at one element, so a tag that no reference subscripts still needs a
    // size of at least 1.
    for (int32_t i = 0; i < edit->dim_count; ++i) edit->used_extents[i] = 1;
    QVCFG_XREF xref{};
    int32_t member = 0;
    int32_t rc = xref_first_of_tag(old_tag.name, &xref, &member);
    for (; rc == 0; rc = xref_next_of_tag(old_tag.name, &xref, &member))
        if (add_reference(*edit, xref, member) != 0) return -1;
    if (rc != TAGDB_END) {
        cdb_report_error(tagdb::bound().xref);
        return -1;
    }
    return 0;
}

}  // namespace

// Hands out a transaction only when it is complete: *edit is null after every failure. The caller
// owns the result and releases it with tgedit_free.
int32_t tgedit_begin(QVCFG_TGSESS* session, const char* old_name, QVCFG_TGEDIT** edit) {
    if (edit == nullptr) return -1;
    *edit = nullptr;
    if (session == nullptr || old_name == nullptr) return -1;
    // Any answer but 1 from the lock query refuses the edit before a table is read.
    if (cmlock_query() != 1) {
        tgedit_box_error(msg_text("e_nolock"));
        return -1;
    }
    QVCFG_TGEDIT* built = nullptr;
    int32_t rc = -1;
    // The lists and strings of the transaction can run out of memory while they grow. The
    // exception is turned into a box and -1 here, and built still points to what must be freed.
    try {
        rc = build(session, old_name, built);
    } catch (const std::bad_alloc&) {
        tgedit_box_error(tgedit_text("nomem"));
        rc = -1;
    }
    if (rc != 0) {
        // Also right when build failed before it created anything, since tgedit_free accepts a
        // null transaction.
        tgedit_free(&built);
        return -1;
    }
    *edit = built;
    return 0;
}

// Closes the message file if one is open, frees the transaction and clears the caller's pointer,
// so a second call does nothing.
void tgedit_free(QVCFG_TGEDIT** edit) {
    if (edit == nullptr || *edit == nullptr) return;
    if ((*edit)->message_file != nullptr) std::fclose((*edit)->message_file);
    delete *edit;
    *edit = nullptr;
}
