// The column family of the API: what a caller reads of a column, and its current value.
#include "api/api_text.h"
#include "api/api_values.h"
#include "model/keyfile.h"
#include "model/model.h"
#include "model/model_values.h"
#include "qvcfg.h"

namespace {

// One text of a structag or validlist clause; null also for a column without the clause.
const char* clause_text(const QVCFG_FLD* fld, QVCFG_TRIPLE* QVCFG_FLD::*clause,
                        char* QVCFG_TRIPLE::*part) {
    // The clause and its part are pointers to members, so the six structag and validlist getters
    // below share this lookup: fld->*clause picks the triple and ->*part one of its three texts.
    // Both tests must come first, since a column without the clause holds a null triple.
    if (fld == nullptr || fld->*clause == nullptr) return nullptr;
    return api_text(fld->*clause->*part);
}

// The loaded list that first begins into *keys: 0, or -9 (and null) when there is none.
int32_t hand_out_keys(const QVCFG_KEY* first, QVCFG_KEYLIST** keys) {
    *keys = keylist_of_entry(first);
    return *keys != nullptr ? QVCFG_E_GOOD : QVCFG_E_NOTFOUND;
}

// The column bit that each flag constant asks for; BLANK holds when its bit is clear.
struct FlagBit {
    int32_t constant;
    // Mask tested against the flags of the column.
    uint32_t bit;
    // False turns the answer round: a column with FLD_NOBLANK set gives set = true, which differs
    // from false, so QVCFGFLD_FLAG_BLANK is answered with QVCFG_E_NOTFOUND.
    bool holds_when_set;
};
// A flag constant without a row here is answered with QVCFG_E_INVARG. QVCFGFLD_FLAG_TAGINFO has
// none because it depends on the kind of the column and not on a bit.
constexpr FlagBit kFlagBits[] = {
    {QVCFGFLD_FLAG_BLANK, FLD_NOBLANK, false},  {QVCFGFLD_FLAG_READONLY, FLD_READONLY, true},
    {QVCFGFLD_FLAG_RANGE, FLD_RANGE, true},     {QVCFGFLD_FLAG_OCTAL, FLD_OCTAL, true},
    {QVCFGFLD_FLAG_HEX, FLD_HEX, true},         {QVCFGFLD_FLAG_UPPERCASE, FLD_UPPER, true},
};

}  // namespace

extern "C" {

QVCFG_API const char* qvCfgFld_get_name(QVCFG_FLD* fld) { return api_text_of(fld, &QVCFG_FLD::name); }
QVCFG_API const char* qvCfgFld_get_title(QVCFG_FLD* fld) { return api_text_of(fld, &QVCFG_FLD::title); }
QVCFG_API const char* qvCfgFld_get_low(QVCFG_FLD* fld) { return api_text_of(fld, &QVCFG_FLD::low); }
QVCFG_API const char* qvCfgFld_get_high(QVCFG_FLD* fld) { return api_text_of(fld, &QVCFG_FLD::high); }

QVCFG_API const char* qvCfgFld_get_default_value(QVCFG_FLD* fld) {
    if (fld == nullptr) return nullptr;
    // The default_text of a tag column is its tag type, so it must not be given out as a default
    // value.
    if (fld_is_tag_column(fld)) return api_text(nullptr);
    // A tag value column has both defaults: its value in default_value and its tag type in
    // default_text. Other columns keep their value in default_text.
    return api_text(fld_is_tag_value(fld) != 0 ? fld->default_value : fld->default_text);
}

QVCFG_API const char* qvCfgFld_get_default_tagtype(QVCFG_FLD* fld) {
    if (fld == nullptr) return nullptr;
    // The model keeps a tag column's default tag type where other columns keep their default.
    const bool tagged = fld_is_tag_column(fld) || fld_is_tag_value(fld) != 0;
    return api_text(tagged ? fld->default_text : nullptr);
}

QVCFG_API const char* qvCfgFld_get_structag_parent(QVCFG_FLD* fld) {
    return clause_text(fld, &QVCFG_FLD::structure_tag, &QVCFG_TRIPLE::first);
}
QVCFG_API const char* qvCfgFld_get_structag_ext(QVCFG_FLD* fld) {
    return clause_text(fld, &QVCFG_FLD::structure_tag, &QVCFG_TRIPLE::second);
}
QVCFG_API const char* qvCfgFld_get_structag_persist(QVCFG_FLD* fld) {
    return clause_text(fld, &QVCFG_FLD::structure_tag, &QVCFG_TRIPLE::third);
}
QVCFG_API const char* qvCfgFld_get_validlist_ctname(QVCFG_FLD* fld) {
    return clause_text(fld, &QVCFG_FLD::valid_list, &QVCFG_TRIPLE::first);
}
QVCFG_API const char* qvCfgFld_get_validlist_colname(QVCFG_FLD* fld) {
    return clause_text(fld, &QVCFG_FLD::valid_list, &QVCFG_TRIPLE::second);
}
QVCFG_API const char* qvCfgFld_get_validlist_comcolname(QVCFG_FLD* fld) {
    return clause_text(fld, &QVCFG_FLD::valid_list, &QVCFG_TRIPLE::third);
}

QVCFG_API int32_t qvCfgFld_get_size(QVCFG_FLD* fld) { return api_number_of(fld, &QVCFG_FLD::width); }
QVCFG_API int32_t qvCfgFld_get_title_width(QVCFG_FLD* fld) {
    return api_number_of(fld, &QVCFG_FLD::title_width);
}
QVCFG_API int32_t qvCfgFld_get_disptype(QVCFG_FLD* fld) {
    return api_number_of(fld, &QVCFG_FLD::display_type);
}
QVCFG_API int32_t qvCfgFld_get_resid(QVCFG_FLD* fld) { return api_number_of(fld, &QVCFG_FLD::resource_id); }
QVCFG_API int32_t qvCfgFld_get_precision(QVCFG_FLD* fld) {
    return api_number_of(fld, &QVCFG_FLD::precision);
}

// The four plain tag types come out as one constant, so a caller that must tell ct_ptag from the
// others asks qvCfgFld_is_ptag as well.
QVCFG_API int32_t qvCfgFld_get_type(QVCFG_FLD* fld) {
    if (fld == nullptr) return QVCFG_E_INVARG;
    switch (fld->type) {
        case ct_numb: return QVCFGFLD_TYPE_NUMBER;
        case ct_key: return QVCFGFLD_TYPE_KEY;
        case ct_tag:
        case ct_rtag:
        case ct_dtag:
        case ct_ptag: return QVCFGFLD_TYPE_TAG;
        case ct_tagnum: return QVCFGFLD_TYPE_TAGNUM;
        case ct_tagchar: return QVCFGFLD_TYPE_TAGCHAR;
        case ct_tagkey: return QVCFGFLD_TYPE_TAGKEY;
        // A column type without a case above is reported as character, and so is a new one until
        // it gets its own case.
        default: return QVCFGFLD_TYPE_CHARACTER;
    }
}

QVCFG_API int32_t qvCfgFld_is_ptag(QVCFG_FLD* fld) {
    // A null column answers 0 here and not an error code, so the result can be used directly as a
    // truth value.
    return fld != nullptr && fld->type == ct_ptag ? 1 : 0;
}

// A flag that holds gives QVCFG_E_GOOD, which is 0, and one that does not hold gives
// QVCFG_E_NOTFOUND. A caller therefore has to compare with QVCFG_E_GOOD, as a plain truth test
// would read the answer the wrong way round.
QVCFG_API int32_t qvCfgFld_get_flag(QVCFG_FLD* fld, int32_t flag) {
    if (fld == nullptr) return QVCFG_E_INVARG;
    if (flag == QVCFGFLD_FLAG_TAGINFO) {
        return fld_kind(fld) != FLD_KIND_DATA ? QVCFG_E_GOOD : QVCFG_E_NOTFOUND;
    }
    for (const FlagBit& entry : kFlagBits) {
        if (entry.constant != flag) continue;
        const bool set = (fld->flags & entry.bit) != 0;
        return set == entry.holds_when_set ? QVCFG_E_GOOD : QVCFG_E_NOTFOUND;
    }
    return QVCFG_E_INVARG;
}

QVCFG_API int32_t qvCfgFld_get_key_values(QVCFG_FLD* fld, QVCFG_KEYLIST** keys) {
    // hand_out_keys stores through keys without a test of its own, so a null address has to be
    // refused here.
    if (fld == nullptr || keys == nullptr) return QVCFG_E_INVARG;
    // The key_list of a tag column lists tag types, which qvCfgFld_get_key_tagtypes hands out, so
    // no entry is looked up here.
    if (fld_is_tag_column(fld)) return hand_out_keys(nullptr, keys);
    return hand_out_keys(fld_is_tag_value(fld) != 0 ? fld->value_key_list : fld->key_list, keys);
}

QVCFG_API int32_t qvCfgFld_get_key_tagtypes(QVCFG_FLD* fld, QVCFG_KEYLIST** keys) {
    if (fld == nullptr || keys == nullptr) return QVCFG_E_INVARG;
    const bool tagged = fld_is_tag_column(fld) || fld_is_tag_value(fld) != 0;
    // For an untagged column key_list holds the keys of its values, so it must not pass for a list
    // of tag types.
    return hand_out_keys(tagged ? fld->key_list : nullptr, keys);
}

QVCFG_API int32_t qvCfgFld_get_value(QVCFG_FLD* fld, char* buffer, int32_t length) {
    if (fld == nullptr) return QVCFG_E_INVARG;
    // To get a value of full width whole, the buffer needs one character more than
    // qvCfgFld_get_size says: for a width of 8 a length of 9, because the terminator counts.
    return api_value_read(fld->value, buffer, length);
}

QVCFG_API int32_t qvCfgFld_set_value(QVCFG_FLD* fld, const char* text) {
    if (fld == nullptr) return QVCFG_E_INVARG;
    return api_value_write(fld->value, fld->width, text);
}

}  // extern "C"
