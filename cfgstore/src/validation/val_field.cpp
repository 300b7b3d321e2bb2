// Checking a column value against its definition: the table's external module first, then
// tag-value columns by the kind of their value, tag columns as tags, and the blank rule with
// the default, key labels, numbers and upper case of the other columns.
#include "validation/validation.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "language.h"
#include "model/keyfile.h"
#include "model/model.h"
#include "model/model_text.h"
#include "model/model_values.h"
#include "qvcfg_valmod.h"
#include "tag_reference.h"
#include "validation/val_number.h"
#include "validation/val_text.h"
#include "validation/val_tag.h"
#include "validation/valmod.h"

namespace {

constexpr int32_t kGoOn = 2;  // the module's answer that hands the value to the built-in checks

bool is_label(const QVCFG_KEY* first, const std::string& text) {
    for (const QVCFG_KEY* key = first; key != nullptr; key = key->next)
        if (text == key->label) return true;
    return false;
}

// -1 with the code set, or 0, for a check's code.
int32_t result_of(int32_t check, int32_t* code) {
    *code = check;
    return check == VNOERR ? 0 : -1;
}

// A blank value takes the column's default: its label when the key list has one for it that
// fits, after a quote in the columns whose constants are quoted, at most the column's width.
int32_t fill_default(const QVCFG_FLD* column, char* value, int32_t* code) {
    const bool tag_value = fld_is_tag_value(column) != 0;
    const char* given = tag_value ? column->default_value : column->default_text;
    if (given == nullptr || given[0] == '\0')
        return result_of((column->flags & FLD_NOBLANK) != 0 ? VREQBLNK : VNOERR, code);
    const size_t width = static_cast<size_t>(std::max(column->width, 0));
    // A tag-value column's constants come from its value key list; its key list holds the tag
    // types it allows.
    const char* label = key_entry_of_token(tag_value ? column->value_key_list : column->key_list, given, false);
    std::string text = column->type == ct_tagchar || column->type == ct_tagkey ? "'" : "";
    text += label != nullptr && std::strlen(label) <= width ? label : given;
    text.resize(std::min(text.size(), width));
    std::memcpy(value, text.c_str(), text.size() + 1);
    return 1;
}

int32_t check_tag(QVCFG_CDB* table, const QVCFG_FLD* column, const char* value, int32_t* code,
                  bool member_parent) {
    const TagCheck check = val_tag(table, column, val_trailing_trimmed(value));
    if (member_parent && check.code == VTAGNOTDEF && check.has_extension) return result_of(VBADPARENT, code);
    return result_of(check.code, code);
}

// A tag-value column holds a tag name, a number or a quoted text constant.
int32_t check_tag_value(QVCFG_CDB* table, const QVCFG_FLD* column, char* value, int32_t* code) {
    switch (value_kind(value)) {
    case 1: return check_tag(table, column, value, code, false);
    case 2: return column->type == ct_tagnum ? result_of(val_number(column, value), code) : result_of(VTCBADN, code);
    case 3:
        if (text_is_blank(value + 1)) return fill_default(column, value, code);
        if (column->type == ct_tagkey)
            return result_of(is_label(column->value_key_list, val_trimmed(value + 1)) ? VNOERR : VBADKEY, code);
        if (column->type == ct_tagchar) return result_of(val_text_length(column, value), code);
        return result_of(VTCBADC, code);
    default:
        if (text_is_blank(value)) return fill_default(column, value, code);
        return result_of(VINVFLDTYP, code);
    }
}

int32_t check_other(const QVCFG_FLD* column, char* value, int32_t* code) {
    if (text_is_blank(value)) return fill_default(column, value, code);
    switch (column->type) {
    case ct_key: return result_of(is_label(column->key_list, val_trimmed(value)) ? VNOERR : VBADKEY, code);
    case ct_numb: return result_of(val_number(column, value), code);
    case ct_char:
        if ((column->flags & FLD_UPPER) != 0) str_upper_dbcs(value);
        return 0;
    default: return 0;
    }
}

}  // namespace

int32_t val_field(QVCFG_CDB* table, QVCFG_FLD* column, char* value, int32_t* code) {
    *code = VNOERR;
    if (fld_kind(column) != FLD_KIND_DATA) return 0;
    if (table->validate_kind == RULE_EXTERNAL) {
        void* entry = nullptr;
        if (valmod_entry(table, 1, &entry) != 0) return result_of(VNOMOD, code);
        int8_t module_code = VNOERR;
        const int32_t answer = reinterpret_cast<QVCFG_VALMOD_VALIDATE>(entry)(table, column, value, &module_code);
        *code = module_code;
        if (answer != kGoOn) return answer;
        *code = VNOERR;
    }
    if (fld_is_tag_value(column)) return check_tag_value(table, column, value, code);
    if (fld_is_tag_column(column)) return check_tag(table, column, value, code, true);
    return check_other(column, value, code);
}
