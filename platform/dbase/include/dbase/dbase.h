// The table engine: dBASE IV data files (named .cdb) with production index files (.mdx),
// file, index and record locks, and the expressions of index keys and filters.
//
// One context (Code4) serves a process. Handles (Data4, Index4, Tag4, Field4, Expr4) are owned by
// the engine: a data file owns its fields, indexes and tags until d4close, and the context closes
// every data file still open at its last code4init_undo. Failures answer a negative code of
// error_codes.h, record it as the context's last error and hand it to the error hook; nothing
// throws. Texts are bytes; keys compare byte by byte.
#pragma once

#include <cstdint>

#include "dbase/error_codes.h"

namespace dbase {

struct Code4;
struct Data4;
struct Field4;
struct Index4;
struct Tag4;
struct Expr4;
struct ContextFiles;

// Receives every reported error: the code and the texts that name its cause (a list ending with
// null). Answers the code to keep.
using ErrorHook = int (*)(Code4* context, int code, const char* const* texts);
// Receives the errors that show the engine itself is damaged (e4info, e4memory); the program goes on.
using SevereHook = int (*)(int code, const char* const* texts);

// The process-wide context. Callers change the settings after code4init.
struct Code4 {
    // What a duplicate key in a unique tag read from a file does: r4unique keeps the row without
    // the key, e4unique refuses the row. Tags created by i4create take their own choice.
    int default_unique = r4unique;
    bool auto_open = true;          // d4open opens the production index when the header names one
    bool report_open = true;        // a missing file is reported (e4open); off: d4open answers null quietly
    bool report_field_name = true;  // an unknown column name is reported (e4field_name)
    bool report_go = true;          // a record number past the end is reported (e4entry)
    bool report_skip = true;        // a skip that cannot find the current record's entry is reported
    bool report_tag_name = true;    // an unknown tag name is reported (e4tag_name)
    bool read_lock = false;         // reading a record locks it until d4unlock
    bool safety = true;             // d4create refuses to replace an existing file
    bool lock_wait = true;          // a refused lock is tried again every 200 ms, without limit
    bool reports_off = false;       // errors are recorded but not handed to the hooks
    // Writers keep a mark beside each index while changes are pending, so that a writer that dies
    // part way leaves indexes that the next opener rebuilds. Off: no marks (scratch tables that
    // no other process reads).
    bool write_marks = true;
    ErrorHook error_hook = nullptr;   // null: the engine prints the error on standard error
    SevereHook severe_hook = nullptr; // null: the engine prints the error on standard error

    int error_code = 0;  // the last reported code; 0 when cleared
    int init_count = 0;  // starts not matched by code4init_undo
    ContextFiles* files = nullptr;
};

// Description of one column for d4create; a list ends with a null name.
// Widths: C 1-255, N and F 1-20, L 1, D 0 (meaning 8) or the width to store.
struct Field4Info {
    const char* name;
    char type;  // 'C', 'N', 'F', 'L', 'D'
    int len;
    int dec;
};

// Description of one tag for i4create; a list ends with a null name.
struct Tag4Info {
    const char* name;        // cut to 10 characters, upper-cased
    const char* expression;  // key expression
    const char* filter;      // null or empty: every record has a key
    int unique;              // 0, r4unique (row kept without its key) or e4unique (row refused)
    int descending;          // non-zero: descending order
};

// ---- Context ----------------------------------------------------------------------------------
// Starts the context (counted); answers 0.
int code4init(Code4* context);
// Ends one start; at the last one closes every open data file. Answers 0 or the first close error.
int code4init_undo(Code4* context);
// The last reported error code (0 when cleared).
int error4code(const Code4* context);
// Sets the last error code (0 clears it); answers the previous one.
int error4set(Code4* context, int code);

// ---- Data files -------------------------------------------------------------------------------
// Opens a data file (with its production index when auto_open is on and the header names one).
// Answers null on failure: e4open (missing, reported only with report_open), e4data (not a
// dBASE file, or a header that lies about its sizes), e4read (cannot be read).
Data4* d4open(Code4* context, const char* path);
// Creates a data file (replacing an existing one unless safety is on) and opens it; with `tags`
// (or null) also its production index. Answers null on failure, which leaves whatever was at
// `path` and at its production index path as it was.
Data4* d4create(Code4* context, const char* path, const Field4Info* fields, const Tag4Info* tags);
// Writes a changed record, flushes, releases the locks and closes the files. Answers 0 or a code.
int d4close(Data4* data);
// The path the file was opened with.
const char* d4file_name(const Data4* data);
// Whether the data file and each of its open index files are still the files at their paths:
// false once any of them was removed, or removed and made again, by this or another process.
bool d4files_at_paths(const Data4* data);
// Number of records, including records marked deleted.
int32_t d4reccount(Data4* data);
// Current record number (0 before the first positioning; record count + 1 at end of file).
int32_t d4recno(const Data4* data);
int d4eof(const Data4* data);  // 1 at end of file
int d4bof(const Data4* data);  // 1 after a move before the first entry
// Length of a record, including the deletion flag.
int d4record_width(const Data4* data);
// The current record buffer (byte 0 is the deletion flag); owned by the data file.
const char* d4record(const Data4* data);

// ---- Columns ----------------------------------------------------------------------------------
// Number of columns.
int d4num_fields(const Data4* data);
// Column by name (any case), or null (e4field_name reported with report_field_name).
Field4* d4field(Data4* data, const char* name);
// 1-based number of a column by name, or -1.
int d4field_number(Data4* data, const char* name);
// Column by 1-based number, or null (e4parm).
Field4* d4field_j(Data4* data, int number);
const char* f4name(const Field4* field);  // upper case, as the header holds it
char f4type(const Field4* field);         // 'C', 'N', 'F', 'L', 'D' (or 'M' of a foreign file)
int f4len(const Field4* field);           // width in bytes
int f4decimals(const Field4* field);      // decimals of a numeric column
// The column's text of exactly its width, terminated; owned by the data file until the next f4str.
const char* f4str(Field4* field);
// Raw column bytes inside the record buffer (f4len bytes, not terminated).
const char* f4ptr(const Field4* field);
// Copies text into the column, blank-padded and cut to its width.
void f4assign(Field4* field, const char* text);
// Copies `length` bytes into the column, blank-padded and cut to its width.
void f4assign_n(Field4* field, const char* text, int length);
void f4blank(Field4* field);  // fills the column with blanks
// Numeric value of the column text (0 for a blank or malformed text).
double f4double(Field4* field);
int32_t f4long(Field4* field);  // f4double cut to 32 bits, held within their range
// 1 when a logical column holds T, t, Y or y.
int f4true(Field4* field);
// Writes a number right-aligned with the column's decimals; '*' fills a column too narrow for it.
void f4assign_double(Field4* field, double value);
void f4assign_long(Field4* field, int32_t value);  // as f4assign_double
// Writes 'T' or 'F'.
void f4assign_logical(Field4* field, int value);

// ---- Moving -----------------------------------------------------------------------------------
// Each move first writes a changed current record. Answers 0, r4eof (3) at end of file,
// r4bof (4) before the first entry, r4locked when a read lock was refused, or an error code.
// Moves follow the selected tag, or record order without one.
int d4top(Data4* data);
int d4bottom(Data4* data);
int d4skip(Data4* data, int32_t count);
// Record number 1..count; other numbers answer r4entry (reported as e4entry with report_go).
int d4go(Data4* data, int32_t record);
// Searches the selected tag (or the first tag) for a character key; a key shorter than the
// tag's matches the first entry that begins with it. Numeric tags read the text as a number,
// date tags as YYYYMMDD. Answers 0 found, r4after (2) positioned after, r4eof (3).
int d4seek(Data4* data, const char* key);
int d4seek_n(Data4* data, const char* key, int length);
// Searches a numeric or date tag for a value (a date as its Julian day number).
int d4seek_double(Data4* data, double value);

// ---- Records ----------------------------------------------------------------------------------
int d4deleted(const Data4* data);  // 1 when the current record is marked deleted
void d4delete(Data4* data);        // marks only; the record keeps its index entries
void d4recall(Data4* data);
void d4blank(Data4* data);         // blanks every column (the deletion mark stays)
// Starts a new record from a blank buffer; d4append then adds it.
int d4append_start(Data4* data);
// Adds the record buffer as a new record with its index entries; it becomes the current record.
// Answers 0, r4unique (a unique tag kept no key), e4unique (refused: nothing written) or a code.
int d4append(Data4* data);
int d4append_blank(Data4* data);
// Writes the record buffer as record `record` (1..count) and changes its index entries.
int d4write(Data4* data, int32_t record);
// Writes the current record when it was changed.
int d4update(Data4* data);
// Writes the current record, the index pages and the header (record count and date).
int d4flush(Data4* data);
// Removes the records marked deleted and rebuilds every open index. The new contents are built
// complete beside the files before they replace the old: a failure leaves the files as they were.
// The files stay the same files, so other handles on them see the packed table.
int d4pack(Data4* data);
// Removes the current record's keys from every tag of every open index (the record stays).
int d4remove_keys(Data4* data);

// ---- Locks ------------------------------------------------------------------------------------
// Open-file-description locks: they belong to one open handle and end with the process.
// Answer 0, r4locked when refused (single tries, or wait off) or e4lock.
int d4lock_file(Data4* data);   // the whole data file; a holder takes no record locks
int d4lock_index(Data4* data);  // every open index file
// Writes what is pending and releases every lock of the data file and its indexes.
int d4unlock(Data4* data);

// ---- Indexes and tags -------------------------------------------------------------------------
// Opens an index file (null path: the production index beside the data file).
Index4* i4open(Data4* data, const char* path);
// Creates an index file with `tags` (replacing one at that path once the new one is complete),
// filled from the records, and opens it. Null path: the production index, which the data file's
// header then names. Null on failure, which leaves a file at that path as it was.
Index4* i4create(Data4* data, const char* path, const Tag4Info* tags);
// Flushes and closes one index; its tags are gone.
int i4close(Index4* index);
// First tag of an index (in the file's tag table order), or null.
Tag4* i4tag_first(Index4* index);
// Tag by name (any case) among every open index, or null (e4tag_name with report_tag_name).
Tag4* d4tag(Data4* data, const char* name);
// The tag after `tag` over every open index (null: the first), or null after the last.
Tag4* d4tag_next(Data4* data, Tag4* tag);
// Selects the order of moves: a tag, or null for record order.
void d4tag_select(Data4* data, Tag4* tag);
Tag4* d4tag_selected(const Data4* data);  // the selected tag, or null for record order
const char* t4name(const Tag4* tag);       // upper case, at most 10 characters
const char* t4expr(const Tag4* tag);       // the key expression
const char* t4filter(const Tag4* tag);  // empty without filter
// Key type letter: 'C' character, 'N' numeric, 'D' date.
char t4type(const Tag4* tag);
int t4key_len(const Tag4* tag);  // bytes of a key in stored form
int t4unique(const Tag4* tag);      // 0, r4unique or e4unique
int t4descending(const Tag4* tag);  // 1 for a descending tag
// Key of the current record buffer in the tag's stored form (t4key_len bytes); owned by the tag
// until the next call. Answers the length, or an error code.
int t4key_calc(Tag4* tag, const char** key);
// The number that a numeric or date key in stored form stands for.
double t4key_value(const Tag4* tag, const char* key);

// ---- Expressions ------------------------------------------------------------------------------
// Compiles an expression over the data file's columns; null on a bad expression (its e4 code
// reported). Owned by the caller until expr4free.
Expr4* expr4parse(Data4* data, const char* source);
// 1 when a logical expression is true on the current record, 0 when false, e4result otherwise.
int expr4true(Expr4* expression);
void expr4free(Expr4* expression);  // null is allowed

}  // namespace dbase
