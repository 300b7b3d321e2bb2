/*
 * Builds the definition model from parsed .ac lines: each function takes values already read,
 * makes the records and texts a line stands for, and hangs them on the definition, table or column
 * it is given. A refusal fills the ModelFault and returns -1 or null. Most functions check widths
 * first, then allocate, then link or replace, so a half-made record does not replace a finished
 * one. The table's field count, total width and lists are shared state that later calls read:
 * index key lengths, for instance, come from the fields added so far.
 */
#include "model/model_build.h"

#include <cstdlib>
#include <cstring>

#include "model/acdef.h"
#include "model/keyfile.h"
#include "model/model_end.h"
#include "model/model_alloc.h"
#include "model/model_text.h"
#include "str_helpers.h"
#include "model/object_widths.h"
#include "path.h"

namespace {

// No column of a dBASE table is wider than this; a larger or negative width in a definition
// would only make value buffers that no table can fill.
constexpr int32_t kMaxWidth = 65535;

// Returns -1 so that a caller can fail in one return statement. The fault keeps the pointer and
// makes no copy, so item has to outlive it; the callers here pass literals.
int out_of_memory(ModelFault* fault, const char* item) {
  *fault = ModelFault{ModelFault::Kind::memory, item, nullptr};
  return -1;
}

int message(ModelFault* fault, const char* key, const char* arg = nullptr) {
  *fault = ModelFault{ModelFault::Kind::message, key, arg};
  return -1;
}

// Accepts 0 to 65535, both ends included. Callers run this before they allocate or add, so width +
// 1 stays positive and INT32_MAX - width in grow_total_width cannot overflow.
bool width_ok(int32_t width, ModelFault* fault) {
  if (width >= 0 && width <= kMaxWidth) return true;
  message(fault, "badfldwidth");
  return false;
}

// Copies text into *slot, reporting "nomemfor string" when memory runs out.
bool copy_text(char** slot, const char* text, ModelFault* fault) {
  if (model_replace(slot, text)) return true;
  out_of_memory(fault, "string");
  return false;
}

// The new triple is complete before the old one is freed, so running out of memory leaves the
// earlier line's texts in place.
int set_triple(QVCFG_TRIPLE** slot, const char* first, const char* second, const char* third,
               ModelFault* fault) {
  QVCFG_TRIPLE* triple = triple_new(first, second, third);
  if (triple == nullptr) return out_of_memory(fault, "string");
  triple_free(*slot);
  *slot = triple;
  return 0;
}

// Adds width to the table's total, refusing a total that no longer fits.
bool grow_total_width(QVCFG_CDB* cdb, int32_t width, ModelFault* fault) {
  // The comparison subtracts because adding first could overflow a signed integer. With a total of
  // 2147483600, a width of 40 gives the limit 2147483607 and passes; a width of 48 gives
  // 2147483599 and is refused, with the total unchanged.
  if (cdb->total_width > INT32_MAX - width) {
    message(fault, "badfldwidth");
    return false;
  }
  cdb->total_width += width;
  return true;
}

// Takes back a column just made by fld_new. The walk has no test for the end of the list, so fld
// must be in it, and it must be the last one because the link before it is set to null. Just the
// name and the record are freed here, so call it before other texts are attached.
void unlink_last_field(QVCFG_CDB* cdb, QVCFG_FLD* fld) {
  QVCFG_FLD** link = &cdb->first_field;
  while (*link != fld) link = &(*link)->next;
  *link = nullptr;
  std::free(fld->name);
  std::free(fld);
}

// The module text is kept for RULE_EXTERNAL alone; other rules pass null in its place. The kind
// changes after the copy succeeds, so a failed call leaves the old rule in force.
int set_rule(int32_t* kind, char** module, int32_t rule, const char* text, ModelFault* fault) {
  if (!copy_text(module, rule == RULE_EXTERNAL ? text : nullptr, fault)) return -1;
  *kind = rule;
  return 0;
}

}  // namespace

// The three plain texts are replaced one after another, so a failure part of the way leaves the
// earlier ones already changed. The group title is built aside and swapped in at the end.
int acdef_set_task(QVCFG_ACDEF* def, const char* task, const char* title, const char* raw_title,
                   const char* gtitle_first, const char* gtitle_second,
                   const char* raw_gtitle_second, ModelFault* fault) {
  if (!copy_text(&def->task, task, fault) || !copy_text(&def->title, title, fault) ||
      !copy_text(&def->raw_title, raw_title, fault)) {
    return -1;
  }
  QVCFG_GTITLE* gtitle = nullptr;
  if (gtitle_first != nullptr) {
    gtitle = model_cleared<QVCFG_GTITLE>();
    if (gtitle == nullptr) return out_of_memory(fault, "gtitle");
    gtitle->first = str_dup(gtitle_first);
    gtitle->second = str_dup(gtitle_second);
    // A null second text is allowed. A null copy counts as a failure only where there was a text
    // to copy; the same test recurs in the builders below.
    if (gtitle->first == nullptr || (gtitle_second != nullptr && gtitle->second == nullptr)) {
      gtitle_free(gtitle);
      return out_of_memory(fault, "gtitle");
    }
  }
  // Without a gtitle clause the raw text is dropped along with the record, whatever the caller
  // passed for it, so the two stay in step.
  if (!copy_text(&def->raw_gtitle, gtitle_first != nullptr ? raw_gtitle_second : nullptr,
                 fault)) {
    gtitle_free(gtitle);
    return -1;
  }
  // Nothing can fail from here on, so the old record can go. A null gtitle removes the group title
  // of an earlier task line.
  gtitle_free(def->gtitle);
  def->gtitle = gtitle;
  return 0;
}

int acdef_set_guid(QVCFG_ACDEF* def, const char* guid, ModelFault* fault) {
  return copy_text(&def->guid, guid, fault) ? 0 : -1;
}

int acdef_set_xlates(QVCFG_ACDEF* def, const char* domain, ModelFault* fault) {
  return copy_text(&def->xlates, domain, fault) ? 0 : -1;
}

// The table must already point to its definition through acdef, because its count is raised here.
// That comes last, so a table whose texts could not be copied is not counted.
int cdb_begin(QVCFG_CDB* cdb, const char* name, const char* file_spec, const char* title,
              ModelFault* fault) {
  if (!copy_text(&cdb->name, name, fault) || !copy_text(&cdb->file_spec, file_spec, fault) ||
      !copy_text(&cdb->title, title, fault)) {
    // Overwrites the "string" fault that copy_text has just set, so the report names the ct item
    // instead.
    return out_of_memory(fault, "ct");
  }
  cdb->id = 0;
  cdb->acdef->cdb_count++;
  return 0;
}

// The switch works out the new kind and argument in local variables, and the table's kind and
// argument are replaced after it. A failed allocation therefore leaves the earlier edit rule
// usable.
int cdb_set_edit(QVCFG_CDB* cdb, EditRule rule, const char* program, const char* options,
                 const char* file, ModelFault* fault) {
  void* argument = nullptr;
  int32_t kind = CDB_KIND_TABLE;
  switch (rule) {
    case EditRule::default_rule:
      break;
    case EditRule::readonly:
      // Read-only is a flag beside the kind, not a kind of its own. The early return after the
      // switch keeps the kind and argument of an earlier edit line.
      cdb->flags |= CDB_READONLY;
      break;
    case EditRule::noedit:
      kind = CDB_KIND_NOEDIT;
      break;
    case EditRule::text: {
      kind = CDB_KIND_TEXT;
      // The buffers for the text kind belong to the table, not to the edit argument. They are made
      // once and reused if a second text line comes.
      if (cdb->text_name == nullptr) {
        cdb->text_name = static_cast<char*>(std::calloc(CDB_TEXT_NAME_SIZE, 1));
        if (cdb->text_name == nullptr) return out_of_memory(fault, "txtname");
      }
      if (cdb->text_path == nullptr) {
        cdb->text_path = path_new();
        if (cdb->text_path == nullptr) return out_of_memory(fault, "txtnpath");
      }
      const char* spec = cdb->file_spec != nullptr ? cdb->file_spec : "";
      // The domain buffer is needed only for a file spec with a variable part: "%s.dbf" or "*.dbf"
      // gets one, "users.dbf" does not. The spec is read here, so cdb_begin has to run first.
      if (cdb->text_domain == nullptr &&
          (std::strstr(spec, "%s") != nullptr || std::strchr(spec, '*') != nullptr)) {
        cdb->text_domain = static_cast<char*>(std::calloc(CDB_TEXT_DOMAIN_SIZE, 1));
        if (cdb->text_domain == nullptr) return out_of_memory(fault, "txtdom");
      }
      break;
    }
    case EditRule::external:
    case EditRule::list:
      kind = rule == EditRule::external ? CDB_KIND_EXTERNAL : CDB_KIND_LIST;
      // For both kinds the argument is a single heap string, which is why the replacement below
      // can release it with a plain free.
      argument = str_dup(program);
      if (program != nullptr && argument == nullptr) return out_of_memory(fault, "string");
      break;
    case EditRule::execute: {
      kind = CDB_KIND_EXECUTE;
      auto* exec = model_cleared<QVCFG_EXEC>();
      if (exec == nullptr) return out_of_memory(fault, "exedef");
      // The record can be handed to argument before its texts are checked, because the failure
      // path returns before argument is stored in the table.
      argument = exec;
      exec->program = str_dup(program);
      exec->options = str_dup(options);
      exec->file = str_dup(file);
      if ((program != nullptr && exec->program == nullptr) ||
          (options != nullptr && exec->options == nullptr) ||
          (file != nullptr && exec->file == nullptr)) {
        exec_free(exec);
        return out_of_memory(fault, "exedef");
      }
      break;
    }
  }
  if (rule == EditRule::readonly) return 0;
  // A later edit line replaces the earlier one; its argument must not leak.
  if (cdb->kind == CDB_KIND_EXECUTE) {
    exec_free(static_cast<QVCFG_EXEC*>(cdb->edit_arg));
  } else {
    std::free(cdb->edit_arg);
  }
  // The kind tells what edit_arg points to, a QVCFG_EXEC or a plain string, so both must change
  // together, and only after the old kind has chosen how to free the old argument.
  cdb->edit_arg = argument;
  cdb->kind = kind;
  return 0;
}

// The id is replaced, but the flags are added to those already set. The mask keeps a caller from
// touching other table flags such as CDB_READONLY.
void cdb_set_id(QVCFG_CDB* cdb, int32_t id, uint32_t id_flags) {
  cdb->id = id;
  cdb->flags |= id_flags & (CDB_DIALOG_SYNTAX | CDB_ID_0X10 | CDB_ID_0X20);
}

// The width is checked before the column exists. After fld_new, a failure returns null but leaves
// the column in the table's list, uncounted, so the caller should give up the table rather than go
// on with it.
QVCFG_FLD* cdb_add_field(QVCFG_CDB* cdb, const FieldItems& items, const char* key_dirs,
                         ModelFault* fault) {
  if (!width_ok(items.width, fault)) return nullptr;
  QVCFG_FLD* fld = fld_new(cdb);
  if (fld == nullptr) {
    out_of_memory(fault, "string");
    return nullptr;
  }
  fld->resource_id = items.resource_id;
  fld->display_type = items.display_type;
  fld->type = items.type;
  fld->width = items.width;
  fld->precision = items.precision;
  // The low 8 bits hold the item's own flags and the column kind sits above them. An item value of
  // 0x123 is cut to 0x23, so it cannot disturb the kind.
  fld->flags = (items.flags & 0xFF) | (FLD_KIND_DATA << 8);
  // The column is already in the list, so whatever was copied is freed with the table.
  if (!copy_text(&fld->name, items.name, fault) ||
      !copy_text(&fld->id_text, items.id_text, fault) ||
      !copy_text(&fld->low, items.low != nullptr ? items.low : "", fault) ||
      !copy_text(&fld->high, items.high != nullptr ? items.high : "", fault) ||
      !copy_text(&fld->default_text, items.default_text, fault) ||
      !copy_text(&fld->default_value, items.default_value, fault) ||
      !copy_text(&fld->key_file, items.key_file, fault) ||
      !copy_text(&fld->value_key_file, items.value_key_file, fault)) {
    return nullptr;
  }
  if (!grow_total_width(cdb, fld->width, fault)) return nullptr;
  cdb->field_count++;
  // The lists are loaded last, once the column holds its type and its key file names. Nothing is
  // tested afterwards, so the column is returned whatever the loads find.
  keylist_load(fld, KeyListWhich::values, key_dirs);
  keylist_load(fld, KeyListWhich::value_list, key_dirs);
  return fld;
}

// Reads fld->type, so the type has to be set before the heading. A null title removes the old one,
// and the width is stored either way.
int fld_set_heading(QVCFG_FLD* fld, const char* title, int32_t title_width, ModelFault* fault) {
  bool tag_value = fld->type == ct_tagnum || fld->type == ct_tagchar || fld->type == ct_tagkey;
  char* text = nullptr;
  if (title != nullptr) {
    size_t length = std::strlen(title);
    // Two extra bytes leave room for the star and the terminator: "Name" needs 4 + 2 = 6 bytes as
    // "*Name". Other columns leave one byte unused.
    text = static_cast<char*>(std::malloc(length + 2));
    if (text == nullptr) return out_of_memory(fault, "string");
    // Grids show tag-value columns with a leading star, so the title carries it.
    size_t at = 0;
    if (tag_value) text[at++] = '*';
    std::memcpy(text + at, title, length + 1);
  }
  std::free(fld->title);
  fld->title = text;
  fld->title_width = title_width;
  return 0;
}

// The triple serves as a temporary holder that makes the three copies all or nothing. Both
// allocations are tested together, since each release on the failure path accepts null.
int fld_add_relate(QVCFG_FLD* fld, const char* table, const char* select, const char* text,
                   ModelFault* fault) {
  QVCFG_TRIPLE* texts = triple_new(table, select, text);
  auto* relate = model_cleared<QVCFG_RELATE>();
  if (texts == nullptr || relate == nullptr) {
    triple_free(texts);
    std::free(relate);
    return out_of_memory(fault, "string");
  }
  relate->table = texts->first;
  relate->select = texts->second;
  relate->text = texts->third;
  // Frees the holder alone. Its three texts now belong to relate, so triple_free here would leave
  // the relation with dangling pointers.
  std::free(texts);
  model_append(&fld->first_relate, relate);
  return 0;
}

int fld_set_structag(QVCFG_FLD* fld, const char* parent, const char* extension,
                     const char* persistence, ModelFault* fault) {
  return set_triple(&fld->structure_tag, parent, extension, persistence, fault);
}

int fld_set_validlist(QVCFG_FLD* fld, const char* table, const char* column,
                      const char* comment_column, ModelFault* fault) {
  return set_triple(&fld->valid_list, table, column, comment_column, fault);
}

// Also called by the end-of-table step for the automatic column. The new column is removed again
// on failure, so the list, the count and the total width stay as they were.
QVCFG_FLD* cdb_add_rowid(QVCFG_CDB* cdb, const char* name, int32_t width, bool rowid_omitted,
                         ModelFault* fault) {
  if (rowid_omitted) {
    message(fault, "rowidflagerr");
    return nullptr;
  }
  if (!width_ok(width, fault)) return nullptr;
  QVCFG_FLD* fld = fld_new(cdb);
  if (fld == nullptr) {
    out_of_memory(fault, "string");
    return nullptr;
  }
  // The width is added last of the steps that can fail, so undoing the column never has to
  // subtract it.
  if (!copy_text(&fld->name, name, fault) || !grow_total_width(cdb, width, fault)) {
    unlink_last_field(cdb, fld);
    return nullptr;
  }
  fld->type = ct_char;
  fld->width = width;
  fld->flags = FLD_AUTOGEN | (FLD_KIND_DATA << 8) | FLD_READONLY;
  cdb->rowid_field = fld;
  cdb->field_count++;
  return fld;
}

QVCFG_FLD* cdb_add_tag_info(QVCFG_CDB* cdb, uint32_t kind, const char* column,
                            ModelFault* fault) {
  QVCFG_FLD* fld = fld_new(cdb);
  if (fld == nullptr) {
    out_of_memory(fault, "string");
    return nullptr;
  }
  if (!copy_text(&fld->name, column, fault)) {
    unlink_last_field(cdb, fld);
    return nullptr;
  }
  // The kind goes into the same bits as FLD_KIND_DATA does for data columns. That is how the
  // end-of-table step tells these columns from stored ones of the same name.
  fld->flags = (kind << 8) | FLD_READONLY;
  fld->width = object_column_width(kind << 8);
  // Filled from the object table, not stored in this table: it adds no width of its own.
  cdb->field_count++;
  return fld;
}

// The select field is appended and counted only when complete, so a failure leaves the table
// untouched.
QVCFG_SELFLD* cdb_add_select(QVCFG_CDB* cdb, const char* name, int32_t width, int32_t field_id,
                             const char* id_text, ModelFault* fault) {
  if (!width_ok(width, fault)) return nullptr;
  size_t buffer = static_cast<size_t>(width) + 1;
  // One cleared block holds the record and both value buffers. For width 10 each buffer is 11
  // bytes, so 22 bytes follow the record, with saved_value 11 bytes after value. Both go when the
  // record is freed and must not be freed on their own.
  auto* sel = static_cast<QVCFG_SELFLD*>(std::calloc(1, sizeof(QVCFG_SELFLD) + 2 * buffer));
  if (sel == nullptr) {
    out_of_memory(fault, "select");
    return nullptr;
  }
  sel->value = reinterpret_cast<char*>(sel + 1);
  sel->saved_value = sel->value + buffer;
  sel->name = str_dup(name);
  sel->id_text = str_dup(id_text);
  if ((name != nullptr && sel->name == nullptr) || (id_text != nullptr && sel->id_text == nullptr)) {
    std::free(sel->name);
    std::free(sel->id_text);
    std::free(sel);
    out_of_memory(fault, "select");
    return nullptr;
  }
  sel->width = width;
  sel->field_id = field_id;
  sel->engine_column = -1;
  sel->flags = SEL_NEW;
  model_append(&cdb->first_select, sel);
  cdb->select_count++;
  return sel;
}

// The width is stored after the copy succeeds, so a failure keeps the old heading's width.
int sel_set_heading(QVCFG_SELFLD* sel, const char* title, int32_t title_width,
                    ModelFault* fault) {
  if (!copy_text(&sel->title, title, fault)) return -1;
  sel->title_width = title_width;
  return 0;
}

// The test for an earlier sequence field comes first, so a second line is reported as a duplicate
// even when its width is bad too.
int cdb_set_seq(QVCFG_CDB* cdb, const char* name, int32_t width, ModelFault* fault) {
  if (cdb->seq_field != nullptr) return message(fault, "multseqnumbs");
  if (!width_ok(width, fault)) return -1;
  auto* seq = model_cleared<QVCFG_SEQFLD>();
  if (seq == nullptr) return out_of_memory(fault, "string");
  seq->name = str_dup(name);
  if (name != nullptr && seq->name == nullptr) {
    std::free(seq);
    return out_of_memory(fault, "string");
  }
  seq->width = width;
  cdb->seq_field = seq;
  return 0;
}

int cdb_set_domain(QVCFG_CDB* cdb, const char* name, int32_t width, ModelFault* fault) {
  if (!width_ok(width, fault)) return -1;
  auto* domain = model_cleared<QVCFG_DOMFLD>();
  if (domain == nullptr) return out_of_memory(fault, "domain");
  domain->name = str_dup(name);
  // One byte more than the width, for the terminator. Width 0 still gives a one-byte buffer, so a
  // null result can only mean that memory ran out.
  domain->value = static_cast<char*>(std::calloc(static_cast<size_t>(width) + 1, 1));
  if ((name != nullptr && domain->name == nullptr) || domain->value == nullptr) {
    std::free(domain->name);
    std::free(domain->value);
    std::free(domain);
    return out_of_memory(fault, "domain");
  }
  domain->width = width;
  domain->engine_column = -1;
  // A second domain line replaces the first. The old record is released only now that the new one
  // is complete, so a failure above keeps it.
  if (cdb->domain_field != nullptr) {
    std::free(cdb->domain_field->name);
    std::free(cdb->domain_field->value);
    std::free(cdb->domain_field);
  }
  cdb->domain_field = domain;
  return 0;
}

QVCFG_INDEX* cdb_add_index(QVCFG_CDB* cdb, const char* name, const char* expression,
                           int32_t length, ModelFault* fault) {
  auto* index = model_cleared<QVCFG_INDEX>();
  if (index == nullptr) {
    out_of_memory(fault, "index");
    return nullptr;
  }
  index->name = str_dup(name);
  index->expression = str_dup(expression);
  if ((name != nullptr && index->name == nullptr) ||
      (expression != nullptr && index->expression == nullptr)) {
    std::free(index->name);
    std::free(index->expression);
    std::free(index);
    out_of_memory(fault, "index");
    return nullptr;
  }
  // The length is worked out from the fields the table has at this moment. A field added later
  // does not lengthen the key, so the fields of an expression must come before its index.
  index->key_length = index_key_length(cdb, expression, length);
  index->rowid = cdb->rowid_field != nullptr &&
                 text_equal_nocase(expression, cdb->rowid_field->name);
  model_append(&cdb->first_index, index);
  return index;
}

int cdb_set_panel(QVCFG_CDB* cdb, const char* name, const int32_t numbers[4],
                  ModelFault* fault) {
  auto* panel = model_cleared<QVCFG_PANEL>();
  if (panel == nullptr) return out_of_memory(fault, "string");
  panel->name = str_dup(name);
  if (name != nullptr && panel->name == nullptr) {
    std::free(panel);
    return out_of_memory(fault, "string");
  }
  // The size is taken from the member because the numbers parameter is really a pointer, and its
  // sizeof would be the size of that pointer.
  std::memcpy(panel->numbers, numbers, sizeof panel->numbers);
  if (cdb->panel != nullptr) {
    std::free(cdb->panel->name);
    std::free(cdb->panel);
  }
  cdb->panel = panel;
  return 0;
}

int cdb_set_validate(QVCFG_CDB* cdb, int32_t rule, const char* module, ModelFault* fault) {
  return set_rule(&cdb->validate_kind, &cdb->validate_module, rule, module, fault);
}

int cdb_set_delete(QVCFG_CDB* cdb, int32_t rule, const char* module, ModelFault* fault) {
  return set_rule(&cdb->delete_kind, &cdb->delete_module, rule, module, fault);
}

// Unlike the validate and delete modules, an existing program is not replaced: the line fails and
// the first one stays.
int cdb_set_tagedit(QVCFG_CDB* cdb, const char* program, ModelFault* fault) {
  if (cdb->tagedit != nullptr) return message(fault, "multtagedit");
  return copy_text(&cdb->tagedit, program, fault) ? 0 : -1;
}

int cdb_add_dialog(QVCFG_CDB* cdb, int32_t id, const char* id_text, const char* name,
                   ModelFault* fault) {
  auto* dialog = model_cleared<QVCFG_DIALOG>();
  if (dialog == nullptr) return out_of_memory(fault, "dialog");
  dialog->id = id;
  dialog->id_text = str_dup(id_text);
  dialog->name = str_dup(name);
  // Each text is tested only if one was given. The frees below may meet a null pointer, which
  // std::free ignores.
  if ((id_text != nullptr && dialog->id_text == nullptr) ||
      (name != nullptr && dialog->name == nullptr)) {
    std::free(dialog->id_text);
    std::free(dialog->name);
    std::free(dialog);
    return out_of_memory(fault, "dialog");
  }
  model_append(&cdb->first_dialog, dialog);
  return 0;
}

// The record joins the list after its three texts are copied, so code that walks the list does not
// meet a partly filled one.
int cdb_add_ctrlfld(QVCFG_CDB* cdb, int32_t id, const char* id_text, const char* first,
                    const char* second, int32_t number, ModelFault* fault) {
  auto* ctrl = model_cleared<QVCFG_CTRLFLD>();
  if (ctrl == nullptr) return out_of_memory(fault, "ctrlfld");
  ctrl->id = id;
  ctrl->number = number;
  ctrl->id_text = str_dup(id_text);
  ctrl->first = str_dup(first);
  ctrl->second = str_dup(second);
  if ((id_text != nullptr && ctrl->id_text == nullptr) ||
      (first != nullptr && ctrl->first == nullptr) ||
      (second != nullptr && ctrl->second == nullptr)) {
    std::free(ctrl->id_text);
    std::free(ctrl->first);
    std::free(ctrl->second);
    std::free(ctrl);
    return out_of_memory(fault, "ctrlfld");
  }
  model_append(&cdb->first_ctrlfld, ctrl);
  return 0;
}
