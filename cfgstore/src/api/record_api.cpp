// The select, domain, sequence and control field families of the API. Their values live in
// their own records, so a caller sets them before a selection or an insert at any time.
#include "api/api_text.h"
#include "api/api_values.h"
#include "language.h"
#include "model/model.h"
#include "qvcfg.h"

extern "C" {

QVCFG_API const char* qvCfgSel_get_name(QVCFG_SELFLD* sel) {
    return api_text_of(sel, &QVCFG_SELFLD::name);
}

QVCFG_API const char* qvCfgSel_get_title(QVCFG_SELFLD* sel) {
    return api_text_of(sel, &QVCFG_SELFLD::title);
}

QVCFG_API int32_t qvCfgSel_get_size(QVCFG_SELFLD* sel) {
    // This is the number of characters without the terminator, so a buffer for qvCfgSel_get_value
    // needs one more.
    return api_number_of(sel, &QVCFG_SELFLD::width);
}

QVCFG_API int32_t qvCfgSel_get_value(QVCFG_SELFLD* sel, char* buffer, int32_t length) {
    if (sel == nullptr) return QVCFG_E_INVARG;
    return api_value_read(sel->value, buffer, length);
}

// The caller's text itself is upper-cased, as callers that show it afterwards expect.
QVCFG_API int32_t qvCfgSel_set_value(QVCFG_SELFLD* sel, char* text) {
    // The text is tested here, before the write does so itself, because the upper-casing comes
    // first and works on it in place.
    if (sel == nullptr || text == nullptr) return QVCFG_E_INVARG;
    // Upper-casing before the copy makes the stored value and the caller's text agree. The text
    // has to be writable, so a string literal will not do, and it stays changed even when the
    // write then fails.
    if ((sel->flags & SEL_UPPER) != 0) str_upper_dbcs(text);
    return api_value_write(sel->value, sel->width, text);
}

QVCFG_API const char* qvCfgSel_get_rel_hdrname(QVCFG_SELFLD* sel) {
    return api_text_of(sel, &QVCFG_SELFLD::rel_table);
}

QVCFG_API const char* qvCfgSel_get_rel_fldname(QVCFG_SELFLD* sel) {
    return api_text_of(sel, &QVCFG_SELFLD::rel_column);
}

QVCFG_API int32_t qvCfgSel_get_fldid(QVCFG_SELFLD* sel) {
    return api_number_of(sel, &QVCFG_SELFLD::field_id);
}

QVCFG_API const char* qvCfgDom_get_name(QVCFG_DOMFLD* dom) {
    return api_text_of(dom, &QVCFG_DOMFLD::name);
}

QVCFG_API int32_t qvCfgDom_get_size(QVCFG_DOMFLD* dom) {
    return api_number_of(dom, &QVCFG_DOMFLD::width);
}

// A length of width + 1 gives the whole value; a shorter one cuts it.
QVCFG_API int32_t qvCfgDom_get_value(QVCFG_DOMFLD* dom, char* buffer, int32_t length) {
    if (dom == nullptr) return QVCFG_E_INVARG;
    return api_value_read(dom->value, buffer, length);
}

// Unlike a select field, a domain field takes the text as it is, without upper-casing, so the
// caller's text can be const.
QVCFG_API int32_t qvCfgDom_set_value(QVCFG_DOMFLD* dom, const char* text) {
    if (dom == nullptr) return QVCFG_E_INVARG;
    return api_value_write(dom->value, dom->width, text);
}

QVCFG_API const char* qvCfgSeq_get_name(QVCFG_SEQFLD* seq) {
    return api_text_of(seq, &QVCFG_SEQFLD::name);
}

QVCFG_API int32_t qvCfgSeq_get_size(QVCFG_SEQFLD* seq) {
    return api_number_of(seq, &QVCFG_SEQFLD::width);
}

QVCFG_API int32_t qvCfgSeq_get_value(QVCFG_SEQFLD* seq, int32_t* value) {
    // On a null argument the caller's variable keeps what it held.
    if (seq == nullptr || value == nullptr) return QVCFG_E_INVARG;
    *value = seq->value;
    return QVCFG_E_GOOD;
}

// The number lies in the record itself, so there is no value buffer to be missing and no
// closed-table error. It is not compared with the width of the field.
QVCFG_API int32_t qvCfgSeq_set_value(QVCFG_SEQFLD* seq, int32_t value) {
    if (seq == nullptr) return QVCFG_E_INVARG;
    seq->value = value;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgCtrl_get_id(QVCFG_CTRLFLD* ctrl) {
    return api_number_of(ctrl, &QVCFG_CTRLFLD::id);
}

}  // extern "C"
