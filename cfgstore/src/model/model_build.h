// What each line of an .ac file builds in the definition model.
//
// The .ac reader reads and checks the tokens of a line and then calls the one function here
// that makes the line's effect. The model copies every text it is given; the caller keeps
// its own. A function that fails fills a ModelFault, which the reader reports at the point
// of the error (its file and line), and the line fails.
#pragma once

#include <cstdint>

#include "model/model.h"

struct ModelFault {
  enum class Kind {
    none,
    message,   // the catalogue text of key; a format with arg when arg is not null
    expected,  // "exp" followed by the word key
    memory,    // "nomemfor" followed by key, the item being built, under the caption "Fatal"
  };
  Kind kind = Kind::none;
  const char* key = nullptr;
  const char* arg = nullptr;
};

// task <task>, <title> [gtitle <first>, <second>]: replaces the task, the title (and its raw
// text) and the group-title record. gtitle_first null means no gtitle clause.
int acdef_set_task(QVCFG_ACDEF* def, const char* task, const char* title, const char* raw_title,
                   const char* gtitle_first, const char* gtitle_second,
                   const char* raw_gtitle_second, ModelFault* fault);

// guid <text>: replaces the GUID of def.
int acdef_set_guid(QVCFG_ACDEF* def, const char* guid, ModelFault* fault);

// xlates <domain>: keeps the translation-domain name (the reader loads the tree).
int acdef_set_xlates(QVCFG_ACDEF* def, const char* domain, ModelFault* fault);

// ct <name>, <file spec>, <title>, once all three are read: names the table made by
// cdb_new, sets its id to 0 and counts it in its definition.
int cdb_begin(QVCFG_CDB* cdb, const char* name, const char* file_spec, const char* title,
              ModelFault* fault);

enum class EditRule { default_rule, readonly, noedit, text, external, execute, list };

// edit ...: the kind of the entry and its edit argument. program is the external program,
// the execute program or the list name; options and file are the execute line's other texts.
int cdb_set_edit(QVCFG_CDB* cdb, EditRule rule, const char* program, const char* options,
                 const char* file, ModelFault* fault);

// id <id> [, <flags>]: the table id and the flag bits 0x80, 0x10 and 0x20.
void cdb_set_id(QVCFG_CDB* cdb, int32_t id, uint32_t id_flags);

// The items of a field line, as the reader has read them: key files already lower-cased and
// split for tag-value columns, defaults split and translated.
struct FieldItems {
  int32_t resource_id = 0;         // dialog syntax
  const char* id_text = nullptr;   // dialog syntax
  uint32_t display_type = 0;       // dialog syntax
  const char* name = nullptr;
  uint32_t type = 0;               // ct_ code
  int32_t width = 0;
  int32_t precision = 0;
  const char* key_file = nullptr;  // null when none
  const char* value_key_file = nullptr;
  const char* default_text = nullptr;
  const char* default_value = nullptr;
  const char* low = "";
  const char* high = "";
  uint32_t flags = 0;              // low 8 bits of the flags item
};

// field ...: a data column, counted, its width added to the total; its key lists are
// loaded along key_dirs (the installation directory in force, or null for QORV).
QVCFG_FLD* cdb_add_field(QVCFG_CDB* cdb, const FieldItems& items, const char* key_dirs,
                         ModelFault* fault);

// heading <title> [, <width>] of a column (tag-value columns keep "*" before the title).
int fld_set_heading(QVCFG_FLD* fld, const char* title, int32_t title_width, ModelFault* fault);

// relate <table>, <select field>, <text> of a column, appended to its relations.
int fld_add_relate(QVCFG_FLD* fld, const char* table, const char* select, const char* text,
                   ModelFault* fault);

// structag <parent>, <extension>, <persistence> of a column.
int fld_set_structag(QVCFG_FLD* fld, const char* parent, const char* extension,
                     const char* persistence, ModelFault* fault);

// validlist <table>, <column>, <comment column> of a column.
int fld_set_validlist(QVCFG_FLD* fld, const char* table, const char* column,
                      const char* comment_column, ModelFault* fault);

// rowid <name>, <width>: the table's row-id column. rowid_omitted is the file's state (a
// norowid line, or a table whose automatic column was left out): then the line fails.
QVCFG_FLD* cdb_add_rowid(QVCFG_CDB* cdb, const char* name, int32_t width, bool rowid_omitted,
                         ModelFault* fault);

// type / description / desc / default <column>: a tag-information column of kind
// FLD_KIND_TAGTYPE, FLD_KIND_TAGDESCR or FLD_KIND_TAGDEFAULT, sized by the object table.
QVCFG_FLD* cdb_add_tag_info(QVCFG_CDB* cdb, uint32_t kind, const char* column,
                            ModelFault* fault);

// select [<id>,] <name>, <width>: a select field (field_id and id_text in dialog syntax).
QVCFG_SELFLD* cdb_add_select(QVCFG_CDB* cdb, const char* name, int32_t width, int32_t field_id,
                             const char* id_text, ModelFault* fault);

// heading <title> [, <width>] of a select field.
int sel_set_heading(QVCFG_SELFLD* sel, const char* title, int32_t title_width,
                    ModelFault* fault);

// seq <name>, <width>: the sequence field; a second one fails.
int cdb_set_seq(QVCFG_CDB* cdb, const char* name, int32_t width, ModelFault* fault);

// domain <name>, <width>: the domain field with a cleared value buffer.
int cdb_set_domain(QVCFG_CDB* cdb, const char* name, int32_t width, ModelFault* fault);

// index <name>, <expression>, <length>: an index whose key length is the larger of length
// and the widths of the expression's parts.
QVCFG_INDEX* cdb_add_index(QVCFG_CDB* cdb, const char* name, const char* expression,
                           int32_t length, ModelFault* fault);

// panel <name>, <n>, <n>, <n>, <n>: replaces the panel record.
int cdb_set_panel(QVCFG_CDB* cdb, const char* name, const int32_t numbers[4], ModelFault* fault);

// validate ... / delete ...: rule RULE_DEFAULT, RULE_EXTERNAL (with module) or RULE_NONE.
int cdb_set_validate(QVCFG_CDB* cdb, int32_t rule, const char* module, ModelFault* fault);
int cdb_set_delete(QVCFG_CDB* cdb, int32_t rule, const char* module, ModelFault* fault);

// tagedit <program>: the tag-edit program; a second one fails.
int cdb_set_tagedit(QVCFG_CDB* cdb, const char* program, ModelFault* fault);

// dialog <id>, <name>: a dialog record appended to the list.
int cdb_add_dialog(QVCFG_CDB* cdb, int32_t id, const char* id_text, const char* name,
                   ModelFault* fault);

// ctrlfld <id>, <first>, <second>, <number>: a control field appended to the list.
int cdb_add_ctrlfld(QVCFG_CDB* cdb, int32_t id, const char* id_text, const char* first,
                    const char* second, int32_t number, ModelFault* fault);

// end: the automatic row-id column and its index, the select-field marks and the links of
// the tag-information columns. *rowid_omitted is the file's state, set here when this
// table's automatic column is left out.
int cdb_end(QVCFG_CDB* cdb, bool* rowid_omitted, ModelFault* fault);

// End of the file: links the related select fields to their header tables.
void acdef_link_relations(QVCFG_ACDEF* def);
