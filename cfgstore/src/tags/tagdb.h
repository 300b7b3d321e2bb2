// The tag database: the object (tag), type, cross-reference and domain tables of an
// application, the only code of the library that knows their columns. Every operation brackets
// its work in the table layer's access (its nested table lock); a write also flushes the
// engine table and marks it written. One thread; the member and cross-reference scans keep
// process-wide positions, so only one of each runs at a time.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct QVCFG_CDB;
struct QVCFG_TAG;
struct QVCFG_XREF;

// Internal attribute identifiers of the object table's columns.
enum : int32_t {
    TAGDB_TYPE = 0x200,
    TAGDB_DESCR = 0x300,
    TAGDB_DEFAULT = 0x400,
    TAGDB_TASK = 0x500,
    TAGDB_DOMAIN = 0x600,
    TAGDB_DIMEN = 0x700,
    TAGDB_MSGLEN = 0x800,
    TAGDB_PERWHEN = 0x900,
    TAGDB_NAME = 0xA00,
    TAGDB_CHGBITS = 0xB00,
    TAGDB_FLAGS = 0xC00,
};

// Results of the scans.
inline constexpr int32_t TAGDB_END = -3;

// ---- Binding ----

// Binds the engine columns of the four open reserved tables and keeps the tables for the
// operations that take none; 0, or -1 at the first missing column (order object, type, xref,
// domain). tagdb_unbind forgets them.
int32_t tagdb_bind(QVCFG_CDB* object, QVCFG_CDB* type, QVCFG_CDB* xref, QVCFG_CDB* domain);
void tagdb_unbind();
// The bound object and type tables, or null while none are bound.
QVCFG_CDB* tagdb_object_table();
QVCFG_CDB* tagdb_type_table();

// ---- Object table ----

// 1 when the tag of the reference exists (the table is then on its row); 0 when not, with the
// table's code set to not-found, or when access fails.
int32_t tagdb_find_tag(QVCFG_CDB* table, const char* reference);
// Copies one attribute of the tag into buffer (length characters with the terminator); 0 or -1.
int32_t tagdb_get_attr(QVCFG_CDB* table, int32_t id, const char* name, char* buffer, int32_t length);
// Assigns one attribute of the tag under a write access; 0 or -1.
int32_t tagdb_set_attr(QVCFG_CDB* table, int32_t id, const char* name, const char* value);
// Reads the tag's row into the record (cleared first); 0 or -1.
int32_t tagdb_read_tag(QVCFG_CDB* table, const char* name, QVCFG_TAG* tag);
// Fills the record from the current row; 0, or -1 at the first column that cannot be read.
int32_t tag_row_to_record(QVCFG_CDB* table, QVCFG_TAG* tag);
// Assigns the attributes of the change mask from the record to the tag's row; 0 or -1.
int32_t tagdb_update_tag(QVCFG_CDB* table, const char* name, const QVCFG_TAG* tag, uint32_t mask);
// Writes a tag row (reusing a deleted row first); 0, or -1.
int32_t tagdb_add_tag(QVCFG_CDB* table, const char* name, const char* type, const char* descr,
                      const char* default_value, const char* domain, const char* dimen,
                      const char* msglen, const char* chgbits, const char* perwhen,
                      const char* flags, const char* task);
// Deletes the tag of the current row, with its members when it is a structure; 0 or -1.
int32_t tagdb_delete_current(QVCFG_CDB* table);
// Copies the record into the value buffers of the object table's columns for the row checks.
void tagdb_load_fields(QVCFG_CDB* table, const QVCFG_TAG* tag);
// 1 when the tag exists and is a member (resp. a structure), else 0.
int32_t tagdb_is_member(QVCFG_CDB* table, const char* name);
int32_t tagdb_is_structure(QVCFG_CDB* table, const char* name);
// The members of a structure in key order: 0 with the record filled, -3 at the end, -1.
int32_t tagdb_first_member(const char* structure, QVCFG_TAG* tag);
int32_t tagdb_next_member(const char* structure, QVCFG_TAG* tag);
// Gives the place of the object table's current tag back to its type's segment; 0, or -1 when
// no type row matches. The row layer calls it before an object row is deleted.
int32_t tagdb_release_segment(QVCFG_CDB* table);

// ---- Type table ----

// 1 when a seek of the table's key with the type succeeds, else 0.
int32_t type_exists(QVCFG_CDB* table, const char* type);
// SEGTYPE of the first (next) row into buffer (at least 9 characters); 0, -3 or -1.
int32_t type_first(QVCFG_CDB* table, char* buffer);
int32_t type_next(QVCFG_CDB* table, char* buffer);

// ---- Domain table ----

// 0 when b is a (without regard to case) or an ancestor of a; -1 otherwise, also for a parent
// chain that comes back to a domain it passed.
int32_t domain_reaches(const char* a, const char* b);
// DMNNAME of the first row without a parent; 0, -3 when there is none, -1.
int32_t domain_root(char* buffer, int32_t length);
// 1 when a domain of that name exists (without regard to case), else 0.
int32_t domain_exists(const char* name);
// Every domain with its parent (DMNNAME, DMNPARENT) in row order into domains; 0, or -1 when
// the table cannot be read (the list then empty).
int32_t domain_list(std::vector<std::pair<std::string, std::string>>& domains);

// ---- Cross-reference table ----

// Writes one cross reference (reusing a deleted row first); 0, or -1.
int32_t xref_add(QVCFG_CDB* table, const char* reference, const char* column, const char* table_name,
                 const char* select_value, const char* recno, const char* subrid, const char* task,
                 const char* domain);
// Deletes the first matching cross reference; 0, or -1 (the seek's result kept as the code).
int32_t xref_remove(QVCFG_CDB* table, const char* reference, const char* column,
                    const char* table_name, const char* select_value, const char* recno,
                    const char* subrid, const char* domain);
// Fills the record from the current row; 0.
int32_t xref_row_to_record(QVCFG_CDB* table, QVCFG_XREF* xref);
// Writes the record into the current row; with keep_position the next row's place is saved
// first, so that a scan goes on after the row moves in key order. 0 or -1.
int32_t xref_write_current(const QVCFG_XREF* xref, int32_t keep_position);
// The cross references of a tag and, for a structure, of its members: 0 with the record filled
// and *member 1 for a member's reference, -3 at the end, -1.
int32_t xref_first_of_tag(const char* name, QVCFG_XREF* xref, int32_t* member);
int32_t xref_next_of_tag(const char* name, QVCFG_XREF* xref, int32_t* member);
