// What a table's definition holds: names, fields, select, domain, sequence and row-id fields,
// child tables, dialog and control fields. No open files are needed.
#include "api/api_text.h"
#include "model/acdef.h"
#include "model/model.h"
#include "qvcfg.h"
#include "rows/relations.h"

namespace {

// The index-th item of a linked list that skip passes over; null past the end.
template <typename Item, typename Skip>
Item* nth_item(Item* first, int32_t index, Skip skip) {
    // A negative index is refused here because the countdown below would only move further away
    // from 0.
    if (index < 0) return nullptr;
    for (Item* item = first; item != nullptr; item = item->next) {
        if (skip(item)) continue;
        // The index goes down only on items that were not skipped: in A, skipped B, C, index 1
        // drops to 0 at A, ignores B and stops at C.
        if (index-- == 0) return item;
    }
    return nullptr;
}

// Given the same skip as nth_item, a count of n means that the indexes 0 to n-1 all find an item.
template <typename Item, typename Skip>
int32_t count_items(Item* first, Skip skip) {
    int32_t count = 0;
    for (Item* item = first; item != nullptr; item = item->next)
        if (!skip(item)) ++count;
    return count;
}

// Generic, so that one skip serves lists of different item types.
constexpr auto kNone = [](const auto*) { return false; };

// Stores a found item: 0, or -9 when there is none.
template <typename Item>
int32_t answer(Item* found, Item** out) {
    *out = found;
    // The address is stored before this test, so on -9 the caller's pointer has already become
    // null.
    return found != nullptr ? QVCFG_E_GOOD : QVCFG_E_NOTFOUND;
}

// Stores an item only when it was found: 0, or -9 with the address as it was.
template <typename Item>
int32_t answer_found(Item* found, Item** out) {
    // Returning before the store keeps what the caller had, so callers must go by the result and
    // not by the pointer.
    if (found == nullptr) return QVCFG_E_NOTFOUND;
    *out = found;
    return QVCFG_E_GOOD;
}

}  // namespace

extern "C" {

QVCFG_API const char* qvCfgCDB_get_name(QVCFG_CDB* cdb) {
    return cdb != nullptr ? api_text(cdb->name) : nullptr;
}

QVCFG_API const char* qvCfgCDB_get_title(QVCFG_CDB* cdb) {
    return cdb != nullptr ? api_text(cdb->title) : nullptr;
}

QVCFG_API int32_t qvCfgCDB_get_domfld(QVCFG_CDB* cdb, QVCFG_DOMFLD** out) {
    if (cdb == nullptr || out == nullptr) return QVCFG_E_INVARG;
    return answer(cdb->domain_field, out);
}

QVCFG_API int32_t qvCfgCDB_get_seqfld(QVCFG_CDB* cdb, QVCFG_SEQFLD** out) {
    if (cdb == nullptr || out == nullptr) return QVCFG_E_INVARG;
    return answer(cdb->seq_field, out);
}

QVCFG_API int32_t qvCfgCDB_get_RowIDfld(QVCFG_CDB* cdb, QVCFG_FLD** out) {
    if (cdb == nullptr || out == nullptr) return QVCFG_E_INVARG;
    return answer(cdb->rowid_field, out);
}

QVCFG_API int32_t qvCfgCDB_num_selfld(QVCFG_CDB* cdb) {
    // A table without select fields gives 0, whereas a null table gives the error code in place of
    // a count.
    return cdb != nullptr ? count_items(cdb->first_select, kNone) : QVCFG_E_INVARG;
}

QVCFG_API int32_t qvCfgCDB_nth_selfld(QVCFG_CDB* cdb, int32_t index, QVCFG_SELFLD** out) {
    if (cdb == nullptr || out == nullptr) return QVCFG_E_INVARG;
    return answer(nth_item(cdb->first_select, index, kNone), out);
}

QVCFG_API int32_t qvCfgCDB_find_selfld(QVCFG_CDB* cdb, const char* name, QVCFG_SELFLD** out) {
    if (cdb == nullptr || name == nullptr || out == nullptr) return QVCFG_E_INVARG;
    // A miss leaves *out alone, unlike qvCfgCDB_nth_selfld, which sets it to null.
    return answer_found(cdb_find_selfld(cdb, name), out);
}

QVCFG_API int32_t qvCfgCDB_num_fld(QVCFG_CDB* cdb) {
    if (cdb == nullptr) return QVCFG_E_INVARG;
    // The row-id field is left out of the count, as qvCfgCDB_get_RowIDfld hands it out separately:
    // A, row id, B counts as 2. Without such a field the pointer is null, matches no item, and
    // every field counts.
    return count_items(cdb->first_field, [cdb](const QVCFG_FLD* fld) { return fld == cdb->rowid_field; });
}

QVCFG_API int32_t qvCfgCDB_nth_fld(QVCFG_CDB* cdb, int32_t index, QVCFG_FLD** out) {
    if (cdb == nullptr || out == nullptr) return QVCFG_E_INVARG;
    // This skip must stay the same as in qvCfgCDB_num_fld, or indexes and count drift apart. With
    // A, row id, B, index 1 gives B and index 2 gives -9.
    return answer(nth_item(cdb->first_field, index,
                           [cdb](const QVCFG_FLD* fld) { return fld == cdb->rowid_field; }),
                  out);
}

QVCFG_API int32_t qvCfgCDB_find_fld(QVCFG_CDB* cdb, const char* name, QVCFG_FLD** out) {
    if (cdb == nullptr || name == nullptr || out == nullptr) return QVCFG_E_INVARG;
    return answer_found(cdb_find_field(cdb, name), out);
}

QVCFG_API int32_t qvCfgCDB_num_relatecdb(QVCFG_CDB* cdb) {
    return cdb != nullptr ? cdb_child_count(cdb) : QVCFG_E_INVARG;
}

QVCFG_API int32_t qvCfgCDB_nth_relatecdb(QVCFG_CDB* cdb, int32_t index, QVCFG_CDB** out) {
    if (cdb == nullptr || out == nullptr) return QVCFG_E_INVARG;
    // A loop that raises the index until -9 still holds the last child in *out afterwards.
    return answer_found(cdb_nth_child(cdb, index), out);
}

QVCFG_API const char* qvCfgCDB_get_dialog_name(QVCFG_CDB* cdb) {
    // Only the first dialog of the table is looked at, and a table without one answers null just
    // as a null table does.
    if (cdb == nullptr || cdb->first_dialog == nullptr) return nullptr;
    return api_text(cdb->first_dialog->id_text);
}

QVCFG_API int32_t qvCfgCDB_get_dialog_id(QVCFG_CDB* cdb) {
    // A missing dialog shares its error code with a null table, so the result alone does not tell
    // the two apart.
    if (cdb == nullptr || cdb->first_dialog == nullptr) return QVCFG_E_INVARG;
    return cdb->first_dialog->id;
}

QVCFG_API int32_t qvCfgCDB_num_ctrlfld(QVCFG_CDB* cdb) {
    return cdb != nullptr ? count_items(cdb->first_ctrlfld, kNone) : QVCFG_E_INVARG;
}

QVCFG_API int32_t qvCfgCDB_nth_ctrlfld(QVCFG_CDB* cdb, int32_t index, QVCFG_CTRLFLD** out) {
    if (cdb == nullptr || out == nullptr) return QVCFG_E_INVARG;
    return answer(nth_item(cdb->first_ctrlfld, index, kNone), out);
}

QVCFG_API const char* qvCfgCtrl_get_name(QVCFG_CTRLFLD* ctrl) {
    return ctrl != nullptr ? api_text(ctrl->second) : nullptr;
}

}  // extern "C"
