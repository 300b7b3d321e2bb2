// The attributes of a tag record: their constants, the object table's internal identifiers,
// the record's fields and the change bits, in the order in which changes are compared.
#pragma once

#include <cstdint>

#include "tags/record_fields.h"

struct QVCFG_TAG;

struct TagAttribute {
    RecordField field;
    int32_t internal;  // identifier of the object table's column
    uint32_t change_bit;
};

// The ten attributes with a constant (the task has none).
const TagAttribute* tag_attributes(size_t* count);
// The attribute of a constant, or null.
const TagAttribute* tag_attribute(int32_t constant);
// The change bits of the attributes whose fields differ (exact comparison).
uint32_t tag_change_mask(const QVCFG_TAG* before, const QVCFG_TAG* after);
