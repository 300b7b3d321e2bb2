/*
 * Finishes a table once its lines are read, and links tables to each other once the file is read.
 * At the end of a table, cdb_end adds a row-id column and index where needed, then marks select
 * fields and ties tag-information columns to their data columns. index_key_length serves both this
 * step and the index lines, adding up the widths of the named fields. acdef_link_relations
 * compares names across tables, so it has to run after the last table is complete.
 */
#include "model/model_end.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "model/model_alloc.h"
#include "model/model_build.h"
#include "model/model_text.h"
#include "model/qv6_compat.h"

namespace {

constexpr int32_t kRowidWidth = 40;

// A domain or sequence field of that name decides the width alone. Otherwise the widths of the
// matching select fields and data columns are added, and a name that matches nothing counts as 0.
// The sum is 64-bit so that adding many widths cannot overflow.
int64_t width_of_part(const QVCFG_CDB* cdb, const std::string& part) {
  if (cdb->domain_field != nullptr && text_equal(cdb->domain_field->name, part.c_str())) {
    return cdb->domain_field->width;
  }
  if (cdb->seq_field != nullptr && text_equal(cdb->seq_field->name, part.c_str())) {
    return cdb->seq_field->width;
  }
  int64_t sum = 0;
  for (const QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next) {
    if (text_equal(sel->name, part.c_str())) sum += sel->width;
  }
  // Tag-information columns share the name of their tag column but are not stored in the
  // table, so they take no room in its keys.
  for (const QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
    if (fld_kind(fld) == FLD_KIND_DATA && text_equal(fld->name, part.c_str())) sum += fld->width;
  }
  return sum;
}

int fail(ModelFault* fault, ModelFault::Kind kind, const char* key, const char* arg) {
  *fault = ModelFault{kind, key, arg};
  return -1;
}

// An existing column called ROWID in any letter case, even a tag-information one, makes the table
// fail, because the automatic column needs that name.
int add_automatic_rowid(QVCFG_CDB* cdb, ModelFault* fault) {
  for (const QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
    if (text_equal_nocase(fld->name, "ROWID")) {
      return fail(fault, ModelFault::Kind::message, "resfldnam", "ROWID");
    }
  }
  return cdb_add_rowid(cdb, "ROWID", kRowidWidth, false, fault) != nullptr ? 0 : -1;
}

// An index whose expression is just the row-id column, in any letter case, already does the job,
// so no second one is made.
int add_rowid_index(QVCFG_CDB* cdb, ModelFault* fault) {
  const char* name = cdb->rowid_field->name;
  for (const QVCFG_INDEX* index = cdb->first_index; index != nullptr; index = index->next) {
    if (text_equal_nocase(index->expression, name)) return 0;
  }
  // The name's length is only a lower limit. For the automatic column it is 5, while the column's
  // own width of 40 gives the key length.
  QVCFG_INDEX* index = cdb_add_index(cdb, "ROWIDNDX", name,
                                     static_cast<int32_t>(std::strlen(name)), fault);
  if (index == nullptr) return -1;
  index->rowid = 1;
  return 0;
}

void mark_select_fields(QVCFG_CDB* cdb) {
  for (QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
    // Tag-information columns share a data column's name, so they must not take part in the
    // comparison.
    if (fld_kind(fld) != FLD_KIND_DATA) continue;
    for (QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next) {
      if (text_equal_nocase(fld->name, sel->name)) {
        sel->flags |= SEL_IS_COLUMN;
        if ((fld->flags & FLD_UPPER) != 0) sel->flags |= SEL_UPPER;
      } else {
        cdb->flags |= CDB_NAMES_DIFFER;
      }
    }
  }
}

void link_tag_info_columns(QVCFG_CDB* cdb) {
  for (QVCFG_FLD* info = cdb->first_field; info != nullptr; info = info->next) {
    uint32_t kind = fld_kind(info);
    if (kind < FLD_KIND_TAGTYPE || kind > FLD_KIND_TAGDEFAULT) continue;
    for (QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
      if (fld_kind(fld) == FLD_KIND_DATA && text_equal_nocase(fld->name, info->name)) {
        // The first data column of that name wins. If there is none, linked is left as it was.
        info->linked = fld;
        break;
      }
    }
  }
}

}  // namespace

// Returns the larger of given and the summed widths. For "NAME+TYPE" with data columns of 8 and 4
// and given 10, the parts are cut at the plus sign, 8 + 4 = 12, and 12 is returned; given 20 would
// return 20. Parts are not trimmed here, so spaces around a plus stay in the name.
int32_t index_key_length(const QVCFG_CDB* cdb, const char* expression, int32_t given) {
  int64_t sum = 0;
  std::string text = expression != nullptr ? expression : "";
  size_t start = 0;
  for (;;) {
    size_t plus = text.find('+', start);
    // For the last part plus is npos, and the huge count that results makes substr take the rest
    // of the text.
    sum += width_of_part(cdb, text.substr(start, plus - start));
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  // Widths are bounded when they are read, but many parts could still pass 32 bits.
  if (sum > INT32_MAX) sum = INT32_MAX;
  return given > sum ? given : static_cast<int32_t>(sum);
}

// The order matters: the row-id column must exist before its index, and before the select fields
// are compared with the columns. An omitted automatic column does not stop an explicit row-id
// column from getting its index.
int cdb_end(QVCFG_CDB* cdb, bool* rowid_omitted, ModelFault* fault) {
  // Once true, the state stays true for the tables that share it.
  if (!*rowid_omitted && qv6_compat_omits_rowid()) *rowid_omitted = true;
  if (!*rowid_omitted && cdb->rowid_field == nullptr && add_automatic_rowid(cdb, fault) != 0) {
    return -1;
  }
  if (cdb->rowid_field != nullptr && add_rowid_index(cdb, fault) != 0) return -1;
  mark_select_fields(cdb);
  link_tag_info_columns(cdb);
  return 0;
}

void acdef_link_relations(QVCFG_ACDEF* def) {
  for (QVCFG_CDB* owner = def->first_cdb; owner != nullptr; owner = owner->next) {
    for (QVCFG_FLD* fld = owner->first_field; fld != nullptr; fld = fld->next) {
      for (QVCFG_RELATE* relate = fld->first_relate; relate != nullptr; relate = relate->next) {
        for (QVCFG_CDB* cdb = def->first_cdb; cdb != nullptr; cdb = cdb->next) {
          if (!text_equal(cdb->name, relate->table)) continue;
          for (QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next) {
            if (!text_equal(sel->name, relate->select)) continue;
            // These point to the owner's own texts and are not copies, so the owner table and
            // column must outlive their use and the select field must not free them. If several
            // relations name the same select field, the last one visited stays.
            sel->rel_table = owner->name;
            sel->rel_column = fld->name;
          }
        }
      }
    }
  }
}
