// Column kinds and current values of the model: tag columns, values by name, the n-th data
// column and the seam through which tag-information columns are filled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/model.h"

// 1 for a tag-value column (TAGNUM, TAGCHAR, TAGKEY), else 0.
int fld_is_tag_value(const QVCFG_FLD* fld);

// True for a tag column (TAG, REFTAG, DEFTAG, PTAG).
bool fld_is_tag_column(const QVCFG_FLD* fld);

// True when text (or, for null text, the column's value) names a tag in this column: a tag
// column, or a tag-value column whose text is an identifier.
bool fld_holds_tag_name(const QVCFG_FLD* fld, const char* text);

// For a column whose value is a tag name, removes the value's trailing spaces and answers 1;
// else 0.
int fld_trim_tag(QVCFG_FLD* fld);

// Sets the value of the column, select field or domain field of exactly that name (in that
// order), at most its width characters, upper-cased for a column with the upper-case flag;
// 0, or -1 when there is no such name or it has no value buffer.
int cdb_set_value_by_name(QVCFG_CDB* cdb, const char* name, const char* text);

// The value of that name as cdb_set_value_by_name finds it, trailing spaces removed, in out
// of size characters; 0, or -1.
int cdb_get_value_by_name(const QVCFG_CDB* cdb, const char* name, char* out, size_t size);

// The n-th data column, n counted modulo the number of columns other than the row-id
// column; null for a table without such columns.
QVCFG_FLD* cdb_nth_data_column(const QVCFG_CDB* cdb, int32_t n);

// The AC's task as cross references name it: the task text cut before its last '.', in
// upper case ("" without a task).
std::string acdef_xref_task(const QVCFG_ACDEF* def);

// The table's name in upper case, as cross references name it.
std::string cdb_xref_name(const QVCFG_CDB* cdb);

// How the tag database answers one attribute (kind FLD_KIND_TAGTYPE ...) of a tag into out
// of size characters; 0, or negative when the tag or attribute is unknown.
using TagInfoLookup = int (*)(const char* tag, uint32_t kind, char* out, size_t size);

// Installs the tag database's lookup (null removes it).
void taginfo_set_lookup(TagInfoLookup lookup);

// Clears the value of a tag-information column and fills it with the attribute of its kind
// of the tag that its linked column names; 0, or -1 when it cannot be filled.
int fld_fill_tag_info(QVCFG_FLD* fld);
