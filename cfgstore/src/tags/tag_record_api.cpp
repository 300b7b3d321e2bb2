// The tag attribute record of the API: created zeroed, read and written by attribute constant.
#include <cstddef>
#include <cstring>

#include "qvcfg.h"
#include "tags/tag_attributes.h"
#include "tags/tag_records.h"
#include "tags/tagdb.h"

namespace {

// Ties each attribute constant to a byte range of QVCFG_TAG, a column identifier of the object
// table and a change bit, and drives lookup, comparison and the attribute calls from that one
// table. The API functions turn the caller's constant into an entry and hand its field to the
// record helpers, so they hold no offsets of their own. The task has no entry: it cannot be
// reached by constant, and a difference in it sets no change bit.
const TagAttribute kTagAttributes[] = {
    {{QVCFGTAG_ATTR_NAME, offsetof(QVCFG_TAG, name), sizeof(QVCFG_TAG::name)},
     TAGDB_NAME,
     TAG_CHG_NAME},
    {{QVCFGTAG_ATTR_DOMAIN, offsetof(QVCFG_TAG, domain), sizeof(QVCFG_TAG::domain)},
     TAGDB_DOMAIN,
     TAG_CHG_DOMAIN},
    {{QVCFGTAG_ATTR_DIMEN, offsetof(QVCFG_TAG, dimen), sizeof(QVCFG_TAG::dimen)},
     TAGDB_DIMEN,
     TAG_CHG_DIMEN},
    {{QVCFGTAG_ATTR_TYPE, offsetof(QVCFG_TAG, type), sizeof(QVCFG_TAG::type)},
     TAGDB_TYPE,
     TAG_CHG_TYPE},
    {{QVCFGTAG_ATTR_DESCR, offsetof(QVCFG_TAG, descr), sizeof(QVCFG_TAG::descr)},
     TAGDB_DESCR,
     TAG_CHG_DESCR},
    {{QVCFGTAG_ATTR_DFLTVAL, offsetof(QVCFG_TAG, default_value), sizeof(QVCFG_TAG::default_value)},
     TAGDB_DEFAULT,
     TAG_CHG_DEFAULT},
    {{QVCFGTAG_ATTR_MSGLEN, offsetof(QVCFG_TAG, msglen), sizeof(QVCFG_TAG::msglen)},
     TAGDB_MSGLEN,
     TAG_CHG_MSGLEN},
    {{QVCFGTAG_ATTR_PERWHEN, offsetof(QVCFG_TAG, perwhen), sizeof(QVCFG_TAG::perwhen)},
     TAGDB_PERWHEN,
     TAG_CHG_PERWHEN},
    {{QVCFGTAG_ATTR_CHGBITS, offsetof(QVCFG_TAG, chgbits), sizeof(QVCFG_TAG::chgbits)},
     TAGDB_CHGBITS,
     TAG_CHG_CHGBITS},
    {{QVCFGTAG_ATTR_FLAGS, offsetof(QVCFG_TAG, flags), sizeof(QVCFG_TAG::flags)},
     TAGDB_FLAGS,
     TAG_CHG_FLAGS},
};

}  // namespace

// Stores the count without a null check, so the caller must pass a valid pointer. The array is
// static: the pointer stays good and is not the caller's to free.
const TagAttribute* tag_attributes(size_t* count) {
    *count = sizeof kTagAttributes / sizeof kTagAttributes[0];
    return kTagAttributes;
}

const TagAttribute* tag_attribute(int32_t constant) {
    for (const TagAttribute& a : kTagAttributes)
        if (a.field.constant == constant)
            return &a;
    return nullptr;
}

// Compares field by field and collects the bits; neither record may be null. If just type and
// dimen differ, the result is 0x002 | 0x040 = 0x042, which overlaps TAG_CHG_REFERENCES (0x063).
uint32_t tag_change_mask(const QVCFG_TAG* before, const QVCFG_TAG* after) {
    uint32_t mask = 0;
    for (const TagAttribute& a : kTagAttributes) {
        const char* old_text = reinterpret_cast<const char*>(before) + a.field.offset;
        const char* new_text = reinterpret_cast<const char*>(after) + a.field.offset;
        // The comparison stops at a shared terminator, so leftover bytes behind it do not count as
        // a change; the field size keeps it from running into the next field.
        if (strncmp(old_text, new_text, a.field.size) != 0)
            mask |= a.change_bit;
    }
    return mask;
}

extern "C" {

QVCFG_API int32_t qvCfgTag_create(QVCFG_TAG** tag) { return record_create(tag); }

QVCFG_API int32_t qvCfgTag_destroy(QVCFG_TAG** tag) { return record_destroy(tag); }

QVCFG_API int32_t qvCfgTag_clear_attrvals(QVCFG_TAG* tag) { return record_clear(tag); }

QVCFG_API int32_t qvCfgTag_get_attrval(QVCFG_TAG* tag, int32_t attr, char* buffer, int32_t length) {
    const TagAttribute* a = tag_attribute(attr);
    // An unknown constant counts as an invalid argument here, while the two functions below answer
    // QVCFG_E_NOTFOUND for it.
    if (tag == nullptr || buffer == nullptr || a == nullptr)
        return QVCFG_E_INVARG;
    record_get(tag, a->field, buffer, length);
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgTag_get_attrvalp(QVCFG_TAG* tag, int32_t attr, const char** value) {
    // Null arguments are tested before the constant, so they win when both are wrong; on either
    // failure *value stays as it was.
    if (tag == nullptr || value == nullptr)
        return QVCFG_E_INVARG;
    const TagAttribute* a = tag_attribute(attr);
    if (a == nullptr)
        return QVCFG_E_NOTFOUND;
    *value = record_text(tag, a->field);
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgTag_set_attrval(QVCFG_TAG* tag, int32_t attr, const char* value) {
    if (tag == nullptr || value == nullptr)
        return QVCFG_E_INVARG;
    const TagAttribute* a = tag_attribute(attr);
    if (a == nullptr)
        return QVCFG_E_NOTFOUND;
    record_set(tag, a->field, value);
    return QVCFG_E_GOOD;
}

}  // extern "C"
