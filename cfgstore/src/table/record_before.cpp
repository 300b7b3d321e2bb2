/*
 * Copies a record's raw bytes and later puts them back field by field through the engine's
 * assignment calls.
 */
#include "table/record_before.h"

#include "dbase/dbase.h"

RecordBefore::RecordBefore(dbase::Data4* data)
    : data_(data), bytes_(dbase::d4record(data), dbase::d4record(data) + dbase::d4record_width(data)) {}

void RecordBefore::restore() const {
    const char* record = dbase::d4record(data_);
    for (int j = 1; j <= dbase::d4num_fields(data_); ++j) {
        dbase::Field4* field = dbase::d4field_j(data_, j);
        dbase::f4assign_n(field, bytes_.data() + (dbase::f4ptr(field) - record), dbase::f4len(field));
    }
    // Byte 0 is the deletion mark; it belongs to no field, so the loop above leaves it out.
    if (bytes_[0] == '*') dbase::d4delete(data_);
    else dbase::d4recall(data_);
}
