// Binding of the tag database's tables and columns, and the access and column helpers that its
// sources share.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "dbase/dbase.h"
#include "model/model.h"
#include "model/model_values.h"
#include "model/reserved.h"
#include "table/table_layer.h"
#include "tag_reference.h"
#include "tags/tagdb.h"
#include "tags/tagdb_internal.h"

namespace tagdb {

namespace {

Bound g_bound;

// Looks every column of the reserved table's list up in the table; false at the first one
// missing, or when the list is not the one the tag database binds.
template <size_t N>
bool bind_columns(QVCFG_CDB* table, ReservedAc which, dbase::Field4* (&columns)[N]) {
    dbase::Data4* data = data_of(table);
    int32_t count = 0;
    const char* const* names = reserved_columns(which, &count);
    if (data == nullptr || count != static_cast<int32_t>(N)) return false;
    for (size_t i = 0; i < N; ++i) {
        columns[i] = dbase::d4field(data, names[i]);
        if (columns[i] == nullptr) return false;
    }
    return true;
}

// The tag-information columns of other tables read the tag's type, description or default
// through this lookup: the column kind is the attribute's identifier shifted down.
int tag_info(const char* tag, uint32_t kind, char* out, size_t size) {
    if (size == 0 || size > INT32_MAX) return -1;
    return tagdb_get_attr(g_bound.object, static_cast<int32_t>(kind << 8), tag, out, static_cast<int32_t>(size));
}

}  // namespace

Bound& bound() { return g_bound; }

dbase::Data4* data_of(QVCFG_CDB* table) {
    return table != nullptr && table->dbfile != nullptr ? table->dbfile->data : nullptr;
}

Access::Access(QVCFG_CDB* table)
    : table_(table), ok_(data_of(table) != nullptr && cdb_lock_table(table) == 0) {}

Access::~Access() { end(); }

int32_t Access::end() {
    if (!ok_ || ended_) return ok_ ? 0 : -1;
    ended_ = true;
    if (!written_) return cdb_unlock_table(table_) == 0 ? 0 : -1;
    table_->flags |= CDB_WRITTEN;
    return cdb_flush_unlock(table_) == 0 ? 0 : -1;
}

bool start_row(QVCFG_CDB* table, const std::string& marker_key, bool& appending,
               std::optional<RecordBefore>& before) {
    dbase::Data4* data = data_of(table);
    appending = !(dbase::d4seek(data, marker_key.c_str()) == 0 && dbase::d4deleted(data));
    if (appending) {
        if (dbase::d4append_start(data) != 0) return false;
    } else {
        before.emplace(data);
        dbase::d4recall(data);
        dbase::d4blank(data);
    }
    // Every row of a table with row identifiers needs one of its own (the index is unique).
    if (table->rowid_field == nullptr || cdb_set_rowid(table, nullptr) == 0) return true;
    if (before) before->restore();
    return false;
}

int32_t finish_row(QVCFG_CDB* table, bool appending, const std::optional<RecordBefore>& before) {
    dbase::Data4* data = data_of(table);
    if (appending ? dbase::d4append(data) != 0 : write_current(data, *before) != 0) return -1;
    table->dbfile->position = 0;
    return 0;
}

std::string text(dbase::Field4* column) {
    std::string value(dbase::f4ptr(column), static_cast<size_t>(dbase::f4len(column)));
    const size_t end = value.find_last_not_of(' ');
    value.erase(end == std::string::npos ? 0 : end + 1);
    return value;
}

void assign(dbase::Field4* column, const std::string& value) { dbase::f4assign(column, value.c_str()); }

void copy_field(char* field, size_t size, const std::string& value) {
    const size_t n = std::min(value.size(), size - 1);
    std::memcpy(field, value.data(), n);
    field[n] = '\0';
}

std::string node_and_name(const std::string& name) {
    TAGREF ref;
    tagref_clear(&ref);
    if (tagref_parse(&ref, name.c_str()) != TAGREF_OK) return name;
    char out[TAGREF_TEXT_MAX + 1];
    tagref_format(&ref, TAGREF_PART_NODE | TAGREF_PART_NAME, out, TAGREF_TEXT_MAX);
    return out;
}

int32_t write_current(dbase::Data4* data, const RecordBefore& before) {
    if (dbase::d4write(data, dbase::d4recno(data)) == 0) return 0;
    before.restore();
    return -1;
}

bool same_text(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void save_position(dbase::Data4* data, SavedPosition& saved) {
    if (dbase::d4skip(data, 1) != 0 && !dbase::d4eof(data)) {
        saved.recno = -1;
        return;
    }
    saved.recno = dbase::d4eof(data) ? 0 : dbase::d4recno(data);
    dbase::d4skip(data, -1);
}

int32_t restore_position(dbase::Data4* data, const SavedPosition& saved) {
    if (saved.recno > 0) return dbase::d4go(data, saved.recno) == 0 ? 0 : -1;
    if (saved.recno == 0) {
        dbase::d4bottom(data);
        return TAGDB_END;
    }
    return -1;
}

}  // namespace tagdb

int32_t tagdb_bind(QVCFG_CDB* object, QVCFG_CDB* type, QVCFG_CDB* xref, QVCFG_CDB* domain) {
    using namespace tagdb;
    Bound fresh;
    fresh.object = object;
    fresh.type = type;
    fresh.xref = xref;
    fresh.domain = domain;
    // The element-length column of the type table takes its name from the compatibility rule;
    // this library never reads it, but a table without it is refused all the same.
    const bool bound_all = bind_columns(object, ReservedAc::object, fresh.object_columns) &&
                           bind_columns(type, ReservedAc::type, fresh.type_columns) &&
                           bind_columns(xref, ReservedAc::xref, fresh.xref_columns) &&
                           bind_columns(domain, ReservedAc::domain, fresh.domain_columns);
    if (!bound_all) return -1;
    g_bound = fresh;
    cdb_set_object_release(tagdb_release_segment);
    taginfo_set_lookup(tag_info);
    return 0;
}

void tagdb_unbind() {
    cdb_set_object_release(nullptr);
    taginfo_set_lookup(nullptr);
    tagdb::bound() = tagdb::Bound();
}

QVCFG_CDB* tagdb_object_table() { return tagdb::bound().object; }

QVCFG_CDB* tagdb_type_table() { return tagdb::bound().type; }
