// What the sources of the tag database share: the bound tables and engine columns, the
// table accesses, column texts and saved positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "table/record_before.h"

struct QVCFG_CDB;
namespace dbase {
struct Data4;
struct Field4;
}

namespace tagdb {

// The deleted-row marker: it sorts before every tag name, so the next insertion finds it first.
inline constexpr const char* kDeletedName = "@";

enum ObjectColumn {
    TAGNAME, TAGTYPE, TAGDESCR, TASKNAME, TAGDEFAULT, TAGSEGMENT, TAGOFFSET, TAGSIZE, TAGFLAGS,
    TAGDOMAIN, TAGDIMEN, TAGMSGLEN, TAGPERWHEN, TAGCHGBITS, OBJECT_COLUMNS
};
enum TypeColumn {
    SEGTYPE, SEGTYPENBR, SEGSEGMENT, SEGSIZE, SEGELEMLEN, SEGELEMCNT, SEGDOMAIN, SEGDELCNT,
    TYPE_COLUMNS
};
enum XrefColumn {
    XREFNAME, XREFDIMEN, XREFDOMAIN, XREFTASK, XREFCTNAME, XREFTBLNAM, XREFRECID, XREFCOLUMN,
    XREFSUBRID, XREF_COLUMNS
};
enum DomainColumn { DMNNAME, DMNPARENT, DMNINST, DMNPERWHEN, DMNCHGBITS, DOMAIN_COLUMNS };

struct Bound {
    QVCFG_CDB* object = nullptr;
    QVCFG_CDB* type = nullptr;
    QVCFG_CDB* xref = nullptr;
    QVCFG_CDB* domain = nullptr;
    dbase::Field4* object_columns[OBJECT_COLUMNS] = {};
    dbase::Field4* type_columns[TYPE_COLUMNS] = {};
    dbase::Field4* xref_columns[XREF_COLUMNS] = {};
    dbase::Field4* domain_columns[DOMAIN_COLUMNS] = {};
};

// The bound tables and columns.
Bound& bound();

inline dbase::Field4* obj(ObjectColumn c) { return bound().object_columns[c]; }
inline dbase::Field4* typ(TypeColumn c) { return bound().type_columns[c]; }
inline dbase::Field4* xrf(XrefColumn c) { return bound().xref_columns[c]; }
inline dbase::Field4* dmn(DomainColumn c) { return bound().domain_columns[c]; }

// The open engine table of a table layer table, or null while it is closed.
dbase::Data4* data_of(QVCFG_CDB* table);

// One access of a table: the table layer's nested lock, released when the access ends (with a
// flush and the written mark once the access has written).
class Access {
public:
    explicit Access(QVCFG_CDB* table);
    ~Access();
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;

    // True when the access began.
    bool ok() const { return ok_; }
    // Marks the table written, so that ending flushes it.
    void written() { written_ = true; }
    // Ends the access now; 0, or -1 when the lock or the flush failed.
    int32_t end();

private:
    QVCFG_CDB* table_;
    bool ok_;
    bool written_ = false;
    bool ended_ = false;
};

// Makes the current record the place of a new row: a deleted row found by the marker key
// (the marker padded to the key's first column) is recalled and blanked, with the record as
// it was kept in before, else a new record is started (appending is then set). Either gets a
// fresh row identifier. False on failure, with the deleted row as it was.
bool start_row(QVCFG_CDB* table, const std::string& marker_key, bool& appending,
               std::optional<RecordBefore>& before);
// Writes the row that start_row began (or the existing row that before holds as it was); 0, or
// -1 with the record put back as it was.
int32_t finish_row(QVCFG_CDB* table, bool appending, const std::optional<RecordBefore>& before);

// The column's value of the current record without trailing blanks.
std::string text(dbase::Field4* column);
// Assigns a value to the column of the current record.
void assign(dbase::Field4* column, const std::string& value);
// Copies text into a field of size characters (terminator included), cut to fit.
void copy_field(char* field, size_t size, const std::string& text);
// Node and name of a tag name (the name without subscripts and extension), or the text itself
// when it does not parse.
std::string node_and_name(const std::string& name);
// Writes the current record where it stands; 0, or -1 with the record put back as before holds it.
int32_t write_current(dbase::Data4* data, const RecordBefore& before);
// Case-insensitive equality of two texts.
bool same_text(const std::string& a, const std::string& b);

// A place of a scan: the record number of the row after the current one, so that a scan goes
// on after the current row changed or moved.
struct SavedPosition {
    int32_t recno = -1;
};
// Skips forward to remember the next row (0 at the end, -1 on error) and back again.
void save_position(dbase::Data4* data, SavedPosition& saved);
// Goes to the remembered row: 0, -3 on the last row when the end was remembered, -1.
int32_t restore_position(dbase::Data4* data, const SavedPosition& saved);

}  // namespace tagdb
