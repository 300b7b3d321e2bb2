// Records of the table definition model: what one .ac file becomes in memory.
//
// Every record is a plain structure allocated with the C heap and cleared at allocation, so
// the table layer and the selection code can add their run-time state behind the fields
// here. Texts are heap copies owned by the record that points to them; lists are singly
// linked in file order. The API hands pointers to these records out as handles, so a record
// lives until its definition is freed.
#pragma once

#include <cstdint>

struct QVCFG_SESS;
struct QVCFG_AC;
struct QVCFG_KEY;
struct PATHREC;

// Column types (the ct_ codes of the column-type words and type texts).
enum : uint32_t {
  ct_numb = 1,
  ct_tag = 2,
  ct_expr = 3,
  ct_key = 4,
  ct_char = 5,
  ct_symid = 6,
  ct_rtag = 7,
  ct_dtag = 8,
  ct_symb = 9,
  ct_tagnum = 10,
  ct_tagchar = 11,
  ct_tagkey = 12,
  ct_ptag = 14,
};

// Column flags: the low byte comes from the flags item of a field line.
enum : uint32_t {
  FLD_RANGE = 0x01,
  FLD_NOBLANK = 0x02,
  FLD_READONLY = 0x04,
  FLD_UPPER = 0x08,
  FLD_HEX = 0x10,
  FLD_OCTAL = 0x20,
  FLD_KIND_MASK = 0x0F00,
  FLD_AUTOGEN = 0x8000,
};

// Column kinds, kept in FLD_KIND_MASK.
enum : uint32_t {
  FLD_KIND_DATA = 1,
  FLD_KIND_TAGTYPE = 2,
  FLD_KIND_TAGDESCR = 3,
  FLD_KIND_TAGDEFAULT = 4,
};

// Table flags.
enum : uint32_t {
  CDB_READONLY = 0x0001,
  CDB_NAMES_DIFFER = 0x0004,
  CDB_NEW = 0x0008,
  CDB_ID_0X10 = 0x0010,
  CDB_ID_0X20 = 0x0020,
  CDB_DIALOG_SYNTAX = 0x0080,
  CDB_RSVD_DOMAIN = 0x0800,
  CDB_RSVD_OBJECT = 0x2000,
  CDB_RSVD_TYPE = 0x4000,
  CDB_RSVD_XREF = 0x8000,
  CDB_RESERVED = 0xE800,
};

// Table kinds (what the edit line made of the entry).
enum : int32_t {
  CDB_KIND_TABLE = 0,
  CDB_KIND_EXECUTE = 1,
  CDB_KIND_EXTERNAL = 2,
  CDB_KIND_TEXT = 3,
  CDB_KIND_NOEDIT = 4,
  CDB_KIND_LIST = 6,
};

// Validate and delete rules.
enum : int32_t {
  RULE_DEFAULT = 0,
  RULE_EXTERNAL = 2,
  RULE_NONE = 4,
};

// Select-field flags.
enum : uint32_t {
  SEL_IN_FIRST_INDEX = 0x01,
  SEL_IS_COLUMN = 0x02,
  SEL_NEW = 0x04,
  SEL_UPPER = 0x10,
};

// Sizes of the buffers of a text entry.
constexpr int32_t CDB_TEXT_NAME_SIZE = 513;
constexpr int32_t CDB_TEXT_DOMAIN_SIZE = 17;

struct QVCFG_GTITLE {
  char* first;
  char* second;
};

// The three texts of a structag or validlist clause.
struct QVCFG_TRIPLE {
  char* first;
  char* second;
  char* third;
};

struct QVCFG_RELATE {
  char* table;
  char* select;
  char* text;
  QVCFG_RELATE* next;
};

struct QVCFG_EXEC {
  char* program;
  char* options;
  char* file;
};

struct QVCFG_PANEL {
  char* name;
  int32_t numbers[4];
};

struct QVCFG_DIALOG {
  int32_t id;
  char* id_text;
  char* name;
  QVCFG_DIALOG* next;
};

struct QVCFG_CTRLFLD {
  int32_t id;
  int32_t number;
  char* id_text;
  char* first;
  char* second;
  QVCFG_CTRLFLD* next;
};

struct QVCFG_INDEX {
  char* name;
  char* expression;  // column names joined by '+'
  int16_t rowid;     // 1 when the expression is the row-id column's name
  int32_t key_length;
  QVCFG_INDEX* next;
};

struct QVCFG_SEQFLD {
  char* name;
  int32_t value;
  int32_t width;
};

struct QVCFG_DOMFLD {
  char* name;
  int32_t width;
  char* value;  // width + 1 characters
  int32_t engine_column;
  uint32_t flags;
  int16_t truncation;
};

// Allocated as one block: the record, then the value and the saved value, width + 1 each.
struct QVCFG_SELFLD {
  char* name;
  char* title;
  char* value;
  char* saved_value;
  char* id_text;
  const char* rel_table;   // points into the header table's record (end of file)
  const char* rel_column;  // points into the header column's record
  int32_t field_id;
  int32_t engine_column;
  int32_t width;
  uint32_t flags;
  int32_t title_width;
  QVCFG_SELFLD* next;
  int16_t truncation;
};

struct QVCFG_FLD {
  int32_t resource_id;
  char* id_text;
  char* name;
  uint32_t type;
  int32_t engine_column;
  uint32_t display_type;
  int32_t width;
  int32_t precision;
  char* low;
  char* high;
  uint32_t flags;
  char* value;  // slot in the table layer's value block while the table is open
  char* default_text;
  char* default_value;
  char* key_file;
  char* value_key_file;
  QVCFG_KEY* key_list;
  QVCFG_KEY* value_key_list;
  QVCFG_RELATE* first_relate;
  char* title;
  int32_t title_width;
  QVCFG_TRIPLE* structure_tag;
  QVCFG_TRIPLE* valid_list;
  QVCFG_FLD* linked;
  QVCFG_FLD* next;
  // Row-id columns: the value buffer (width + 1) that a value set while the table is closed
  // goes to; owned by the column.
  char* own_value;
};

struct QVCFG_ACDEF;
struct QVCFG_DBFILE;  // the open files of a table (table_layer.h)
namespace dbase {
struct Expr4;
}

struct QVCFG_CDB {
  char* name;
  char* file_spec;
  char* title;
  int32_t id;
  uint32_t flags;
  int32_t field_count;
  int32_t select_count;
  // Run-time state of the table layer: opens through cdb_open, the ECM_ code of the last
  // operation, the open files (null while closed) and the row filter of the selection.
  int32_t open_count;
  int32_t engine_error;
  QVCFG_DBFILE* dbfile;
  dbase::Expr4* filter;
  QVCFG_FLD* first_field;
  QVCFG_FLD* rowid_field;
  QVCFG_SELFLD* first_select;
  QVCFG_INDEX* first_index;
  QVCFG_SEQFLD* seq_field;
  QVCFG_DOMFLD* domain_field;
  int32_t kind;
  void* edit_arg;  // QVCFG_EXEC for execute entries, else the program or list name text
  QVCFG_PANEL* panel;
  char* tagedit;
  int32_t total_width;
  QVCFG_DIALOG* first_dialog;
  QVCFG_CTRLFLD* first_ctrlfld;
  uint32_t buffer_size;
  int32_t validate_kind;
  char* validate_module;
  // The external validation module: its handle (null until loaded; it stays loaded for the
  // life of the process) and its entries 1 to 5, each null until first found.
  void* valmod_handle;
  void* valmod_entries[5];
  int32_t delete_kind;
  char* delete_module;
  char* text_domain;  // CDB_TEXT_DOMAIN_SIZE characters
  char* text_name;    // CDB_TEXT_NAME_SIZE characters
  PATHREC* text_path;
  QVCFG_ACDEF* acdef;
  QVCFG_CDB* next;
};

using QVCFG_TEXT = QVCFG_CDB;

struct QVCFG_ACDEF {
  char* file_name;
  char* task;
  char* title;
  QVCFG_CDB* first_cdb;
  int32_t cdb_count;
  char* xlates;
  char* raw_title;
  char* raw_gtitle;
  QVCFG_GTITLE* gtitle;
  char* guid;
  QVCFG_AC* map_entry;
};

inline uint32_t fld_kind(const QVCFG_FLD* fld) { return (fld->flags & FLD_KIND_MASK) >> 8; }
