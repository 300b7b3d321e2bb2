/*
 * Builds, searches and frees the tree of records under a QVCFG_ACDEF, in which tables hang in a
 * linked list and each table has lists of its own for columns, select fields, control fields,
 * indexes and dialogs. cdb_new and fld_new append a cleared record to its parent, and from then on
 * acdef_free reaches it by way of free_table and free_field. Owned texts and records are released
 * with std::free, so whatever is stored in them has to come from the malloc family. A new owned
 * member needs its release in the matching free function.
 */
#include "model/acdef.h"

#include <cstdlib>
#include <cstring>

#include "model/model_alloc.h"
#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "path.h"
#include "model/model_text.h"
#include "str_helpers.h"

// The triple holds copies, so the caller keeps its own texts. Running out of memory gives null
// without a message, unlike acdef_new.
QVCFG_TRIPLE* triple_new(const char* first, const char* second, const char* third) {
  auto* triple = model_cleared<QVCFG_TRIPLE>();
  if (triple == nullptr) return nullptr;
  triple->first = str_dup(first);
  triple->second = str_dup(second);
  triple->third = str_dup(third);
  // A null copy counts as a failure only where there was a text to copy, because a part may be
  // null from the start.
  if ((first != nullptr && triple->first == nullptr) ||
      (second != nullptr && triple->second == nullptr) ||
      (third != nullptr && triple->third == nullptr)) {
    // This also suits a half-filled triple, as std::free accepts the null parts.
    triple_free(triple);
    return nullptr;
  }
  return triple;
}

void triple_free(QVCFG_TRIPLE* triple) {
  // free_field calls this for columns without the clause as well, whose pointer is null.
  if (triple == nullptr) return;
  std::free(triple->first);
  std::free(triple->second);
  std::free(triple->third);
  std::free(triple);
}

void gtitle_free(QVCFG_GTITLE* gtitle) {
  if (gtitle == nullptr) return;
  std::free(gtitle->first);
  std::free(gtitle->second);
  std::free(gtitle);
}

void exec_free(QVCFG_EXEC* exec) {
  if (exec == nullptr) return;
  std::free(exec->program);
  std::free(exec->options);
  std::free(exec->file);
  std::free(exec);
}

namespace {

void free_field(QVCFG_FLD* fld) {
  std::free(fld->name);
  std::free(fld->id_text);
  std::free(fld->low);
  std::free(fld->high);
  std::free(fld->default_text);
  std::free(fld->default_value);
  std::free(fld->key_file);
  std::free(fld->value_key_file);
  triple_free(fld->structure_tag);
  triple_free(fld->valid_list);
  for (QVCFG_RELATE* relate = fld->first_relate; relate != nullptr;) {
    // The successor is read before the record is freed; the other lists here are walked the same
    // way.
    QVCFG_RELATE* next = relate->next;
    std::free(relate->table);
    std::free(relate->select);
    std::free(relate->text);
    std::free(relate);
    relate = next;
  }
  std::free(fld->title);
  // This is the buffer that qvCfgRowID_set_value makes for a row identifier outside an open table.
  std::free(fld->own_value);
  // The value is a slot of the table layer's block (or own_value) and the key lists belong
  // to the process.
  std::free(fld);
}

void free_edit_arg(QVCFG_CDB* cdb) {
  // edit_arg is untyped and the kind alone tells what it points to: a QVCFG_EXEC with three texts
  // of its own, or a single block. The kind must therefore not change while an argument is stored,
  // or its texts would be lost or the wrong type freed.
  if (cdb->kind == CDB_KIND_EXECUTE) {
    exec_free(static_cast<QVCFG_EXEC*>(cdb->edit_arg));
  } else {
    std::free(cdb->edit_arg);
  }
  cdb->edit_arg = nullptr;
}

// The table is not taken out of its definition's list, so this suits only a caller that drops the
// whole list, as acdef_free does.
void free_table(QVCFG_CDB* cdb) {
  std::free(cdb->name);
  std::free(cdb->file_spec);
  std::free(cdb->title);
  if (cdb->domain_field != nullptr) {
    std::free(cdb->domain_field->name);
    // The value of a domain field is a block of its own and is freed separately, unlike that of a
    // select field.
    std::free(cdb->domain_field->value);
    std::free(cdb->domain_field);
  }
  if (cdb->panel != nullptr) {
    std::free(cdb->panel->name);
    std::free(cdb->panel);
  }
  free_edit_arg(cdb);
  for (QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr;) {
    QVCFG_SELFLD* next = sel->next;
    std::free(sel->name);
    std::free(sel->title);
    std::free(sel->id_text);
    std::free(sel);  // its value buffers are part of the same block
    sel = next;
  }
  for (QVCFG_CTRLFLD* ctrl = cdb->first_ctrlfld; ctrl != nullptr;) {
    QVCFG_CTRLFLD* next = ctrl->next;
    std::free(ctrl->id_text);
    std::free(ctrl->first);
    std::free(ctrl->second);
    std::free(ctrl);
    ctrl = next;
  }
  if (cdb->seq_field != nullptr) {
    std::free(cdb->seq_field->name);
    std::free(cdb->seq_field);
  }
  for (QVCFG_INDEX* index = cdb->first_index; index != nullptr;) {
    QVCFG_INDEX* next = index->next;
    std::free(index->name);
    std::free(index->expression);
    std::free(index);
    index = next;
  }
  for (QVCFG_FLD* fld = cdb->first_field; fld != nullptr;) {
    QVCFG_FLD* next = fld->next;
    free_field(fld);
    fld = next;
  }
  std::free(cdb->tagedit);
  for (QVCFG_DIALOG* dialog = cdb->first_dialog; dialog != nullptr;) {
    QVCFG_DIALOG* next = dialog->next;
    std::free(dialog->id_text);
    std::free(dialog->name);
    std::free(dialog);
    dialog = next;
  }
  std::free(cdb->validate_module);
  std::free(cdb->delete_module);
  path_free(cdb->text_path);  // ends its directory scan first
  std::free(cdb->text_name);
  std::free(cdb->text_domain);
  std::free(cdb);
}

}  // namespace

QVCFG_ACDEF* acdef_new(const char* file_name) {
  auto* def = model_cleared<QVCFG_ACDEF>();
  if (def != nullptr) {
    def->file_name = str_dup(file_name);
    // A null file name is allowed and gives a definition without a name; only a failed copy of a
    // real name goes on to the error box.
    if (file_name == nullptr || def->file_name != nullptr) return def;
    std::free(def);
  }
  cfg_msgbox(msg_text("nomem"), msg_text("acm_etitle"), CFG_STYLE_ERROR);
  return nullptr;
}

// The members are freed and the record is then reset, so a second call on it finds only empty
// members. Pointers to its tables and columns are invalid afterwards.
void acdef_free(QVCFG_ACDEF* def) {
  if (def == nullptr) return;
  for (QVCFG_CDB* cdb = def->first_cdb; cdb != nullptr;) {
    // free_table releases the record that holds the link, so the link is read first.
    QVCFG_CDB* next = cdb->next;
    free_table(cdb);
    cdb = next;
  }
  std::free(def->task);
  std::free(def->title);
  std::free(def->raw_title);
  gtitle_free(def->gtitle);
  std::free(def->raw_gtitle);
  std::free(def->guid);
  std::free(def->xlates);
  std::free(def->file_name);
  *def = QVCFG_ACDEF{};
}

QVCFG_CDB* cdb_new(QVCFG_ACDEF* def) {
  auto* cdb = model_cleared<QVCFG_CDB>();
  if (cdb == nullptr) return nullptr;
  cdb->flags = CDB_NEW;
  // The cleared record would say 0 here, so the starting value is set by hand.
  cdb->id = -1;
  cdb->acdef = def;
  // From here the table belongs to the definition, and the caller must not free it. def is used
  // without a test and must not be null.
  model_append(&def->first_cdb, cdb);
  return cdb;
}

QVCFG_FLD* fld_new(QVCFG_CDB* cdb) {
  auto* fld = model_cleared<QVCFG_FLD>();
  if (fld == nullptr) return nullptr;
  // As with the id of a table, clearing alone would leave 0 here.
  fld->engine_column = -1;
  model_append(&cdb->first_field, fld);
  return fld;
}

// The search follows the list order, so the first of several columns with an equal name wins. A
// null table is answered like a name that is not found.
QVCFG_FLD* cdb_find_field(const QVCFG_CDB* cdb, const char* name) {
  if (cdb == nullptr) return nullptr;
  for (QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
    if (text_equal(fld->name, name)) return fld;
  }
  return nullptr;
}

// Select fields have a list of their own, so a name found here need not be a column of the table,
// nor the other way round.
QVCFG_SELFLD* cdb_find_selfld(const QVCFG_CDB* cdb, const char* name) {
  if (cdb == nullptr) return nullptr;
  for (QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next) {
    if (text_equal(sel->name, name)) return sel;
  }
  return nullptr;
}

bool cdb_is_header(const QVCFG_CDB* cdb) {
  // Only the first select field is looked at: a table whose first one has no rel_table is a header
  // even if a later one has it. Unlike the searches above, this needs a table that is not null.
  return cdb->kind == CDB_KIND_TABLE &&
         (cdb->first_select == nullptr || cdb->first_select->rel_table == nullptr);
}
