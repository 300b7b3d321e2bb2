// The table layer: binds a table of the definition model to its data file <file spec>.cdb and
// production index <file spec>.mdx in the application directory, positions on rows in the
// order of the table's first index within the range of the select values, and moves rows
// between the files and the value buffers of the model. Every failure leaves an ECM_ code in
// the table (table_errors.h). Internal to the library; one thread.
#pragma once

#include <cstdint>
#include <string>

#include "table/table_errors.h"

struct QVCFG_CDB;
struct QVCFG_FLD;
namespace dbase {
struct Data4;
struct Expr4;
}

// Table flags of the layer.
inline constexpr uint32_t CDB_WRITTEN = 0x40;

// Parts of a row that cdb_write_row writes.
inline constexpr uint32_t CDB_PART_DOMAIN = 1;
inline constexpr uint32_t CDB_PART_SELECT = 2;
inline constexpr uint32_t CDB_PART_SEQUENCE = 4;
inline constexpr uint32_t CDB_PART_DATA = 8;

// The open files of one table, shared by every open of it.
struct QVCFG_DBFILE {
    dbase::Data4* data = nullptr;
    char* key = nullptr;        // key length + 1 characters; the last search key
    int32_t key_length = 0;     // the largest key length of the table's indexes
    int32_t free_selects = 0;   // declared select fields that are no key component
    int32_t file_opens = 0;
    int32_t lock_depth = 0;
    int32_t position = 0;       // 0 on a row, else the engine's end code of the last move
    int32_t seq_column = -1;    // engine column of the sequence field
    int32_t seq_width = 0;
    char* values = nullptr;     // one block holding every column's value buffer
    std::string data_path;      // native path of the data file
};

// ---- Opening and closing ----

// Opens the table (creating its files when create is set and they are missing), counts the
// open and loads the first row; 0, or -1 with the code set and the failure reported.
int32_t cdb_open(const char* directory, QVCFG_CDB* table, int32_t create);
// Counts one open off; the files close with the last. Always 0.
int32_t cdb_close(QVCFG_CDB* table);
// 0 when <directory>/<file spec>.cdb exists, else -1.
int32_t cdb_exists(QVCFG_CDB* table, const char* directory);
// Opens the table files, or counts one more user of them; 0 or -1.
int32_t cdb_open_files(QVCFG_CDB* table, const char* directory, int32_t create);
// Counts one user of the files off; at zero closes them and frees the buffers. 0 or -1.
int32_t cdb_close_files(QVCFG_CDB* table);
// Puts an open table in the state that closing and opening it again would leave while its files
// stay: no filter and no code, empty value buffers and key, the first row of the table loaded.
void cdb_reset_as_opened(QVCFG_CDB* table);
// Counts every open and every user of the files off, so that the files close; 0, or -1 when
// the engine cannot close them.
int32_t cdb_close_fully(QVCFG_CDB* table);

// ---- Positioning ----

// The first (direction >= 0) or last (< 0) row of the selection; 0, ECM_NOTFND or -1.
int32_t cdb_seek_selection(QVCFG_CDB* table, int32_t direction);
// Moves count entries (negative backwards) past deleted rows to a matching row, whose key
// values are then read; 0, ECM_NOTFND or -1.
int32_t cdb_step(QVCFG_CDB* table, int32_t count);
// cdb_step by one entry forwards or backwards, then cdb_read_row.
int32_t cdb_next(QVCFG_CDB* table);
int32_t cdb_previous(QVCFG_CDB* table);
// The first row of the whole table.
int32_t cdb_seek_table_first(QVCFG_CDB* table);
// Positions on a record number given as decimal text; 0, or -1 with ECM_READR.
int32_t cdb_goto_recno(QVCFG_CDB* table, const char* recno);
// The current record number as 10 zero-padded digits into buffer (11 characters); 0, or -1
// with ECM_INVREC.
int32_t cdb_recno_text(QVCFG_CDB* table, char* buffer);
// Positions on the live row with that row identifier; 0, ECM_NOTFND or -1.
int32_t cdb_seek_rowid(QVCFG_CDB* table, const char* rowid);
// 1 when the files are closed or there is no current row, else 0.
int32_t cdb_off_row(QVCFG_CDB* table);
// 1 when the current row matches the domain and select values, 0 when not, -1 on a missing
// column; with honour_marks a truncation mark ends the comparison with a match.
int32_t cdb_row_matches(QVCFG_CDB* table, int32_t honour_marks);

// ---- Reading and writing rows ----

// Reads the domain, select and sequence values of the current row and rebuilds the key.
int32_t cdb_read_keys(QVCFG_CDB* table);
// Reads every data column into its buffer (key tokens shown as labels); the code becomes
// ECM_ROWDELETED for a row marked deleted.
int32_t cdb_read_row(QVCFG_CDB* table);
// Reads one data column as the file holds it.
int32_t cdb_read_field(QVCFG_CDB* table, QVCFG_FLD* column);
// Writes the chosen parts (CDB_PART_*) of the buffers into the current record; 0, or -1 when
// the engine refuses the record (a row identifier that another row has, for one).
int32_t cdb_write_row(QVCFG_CDB* table, uint32_t parts);
// Writes one data column's buffer as it stands into the current record; 0 or -1.
int32_t cdb_write_field(QVCFG_CDB* table, QVCFG_FLD* column);
// Adds the buffers as a new row, reusing a deleted record first; 0 or -1, and on failure the
// file keeps no new live row.
int32_t cdb_append_row(QVCFG_CDB* table);
// Deletes the current row ("@" in its first key column, a new row identifier) and moves on to
// the next matching row; 0 or -1.
int32_t cdb_delete_row(QVCFG_CDB* table);
// Writes text (upper-cased in place), or a new identifier for null or empty text, into the
// row-id column and its buffer; 0 or -1 (ECM_INVSEQ without a row-id column).
int32_t cdb_set_rowid(QVCFG_CDB* table, char* text);
// The sequence value of the current row into *out (0 without a sequence field); 0 or -1.
int32_t cdb_read_seq(QVCFG_CDB* table, int32_t* out);
// The highest sequence value among the rows of the current domain and select values into *out;
// 0, ECM_NOTFND (out 0) or -1.
int32_t cdb_highest_seq(QVCFG_CDB* table, int32_t* out);

// What deleting a row of the object table must release before the row goes (the tag
// database installs it); null releases nothing. Answers 0 or -1; the delete goes on either way.
using CdbRowRelease = int32_t (*)(QVCFG_CDB* table);
void cdb_set_object_release(CdbRowRelease release);

// ---- Locks ----

// Nested file lock of the data file and its index; 0, or -1 with the engine's code.
int32_t cdb_lock_table(QVCFG_CDB* table);
// Releases one lock level; the last releases the engine locks and, after a write, sets the
// data file's modification time. 0 or -1.
int32_t cdb_unlock_table(QVCFG_CDB* table);
// Has the engine write the current record and its index entries, then cdb_unlock_table.
int32_t cdb_flush_unlock(QVCFG_CDB* table);

// ---- Expressions ----

// An expression over the open table's columns (the caller frees it), or null.
dbase::Expr4* cdb_expr_parse(QVCFG_CDB* table, const char* text);
// Non-zero when the expression is true on the current record.
int32_t cdb_expr_true(dbase::Expr4* expression);
void cdb_expr_free(dbase::Expr4* expression);
