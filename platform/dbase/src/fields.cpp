// Columns: lookup and the text, number and logical values inside the record buffer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine.h"
#include "expr_values.h"
#include "report.h"

namespace dbase {
namespace {

// The bytes are not terminated: the next column follows directly, so readers must stop after
// `field->len` characters.
char* column(const Field4* field) { return field->data->record.data() + field->offset; }

// In a column of width 5 the text "42" becomes three blanks and "42". A text of six characters
// does not fit and gives "*****" instead of a shortened, wrong number.
void put_right_aligned(Field4* field, const char* text, int length) {
    char* out = column(field);
    if (length > field->len) {
        std::memset(out, '*', static_cast<size_t>(field->len));
    } else {
        std::memset(out, ' ', static_cast<size_t>(field->len - length));
        std::memcpy(out + field->len - length, text, static_cast<size_t>(length));
    }
    field->data->changed = true;
}

}  // namespace

int d4num_fields(const Data4* data) { return static_cast<int>(data->fields.size()); }

// Numbers count from 1, as d4field_j expects them; -1 stands for a null or unknown name.
int d4field_number(Data4* data, const char* name) {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < data->fields.size(); ++i)
        if (strcasecmp(data->fields[i].name.c_str(), name) == 0) return static_cast<int>(i) + 1;
    return -1;
}

Field4* d4field(Data4* data, const char* name) {
    int number = d4field_number(data, name);
    if (number > 0) return &data->fields[static_cast<size_t>(number - 1)];
    if (data->code->report_field_name)
        report(data->code, e4field_name, {data->path.c_str(), name != nullptr ? name : ""});
    return nullptr;
}

Field4* d4field_j(Data4* data, int number) {
    if (number >= 1 && number <= d4num_fields(data)) return &data->fields[static_cast<size_t>(number - 1)];
    report(data->code, e4parm, {data->path.c_str(), "d4field_j"});
    return nullptr;
}

const char* f4name(const Field4* field) { return field->name.c_str(); }
char f4type(const Field4* field) { return field->type; }
int f4len(const Field4* field) { return field->len; }
int f4decimals(const Field4* field) { return field->dec; }
const char* f4ptr(const Field4* field) { return column(field); }

// The copy lives in one buffer shared by the columns of the data file, so the next f4str on the
// same file overwrites it. Trailing blanks are kept.
const char* f4str(Field4* field) {
    std::string& text = field->data->text;
    text.assign(column(field), static_cast<size_t>(field->len));
    return text.c_str();
}

void f4assign_n(Field4* field, const char* text, int length) {
    char* out = column(field);
    // Longer texts are cut at the column's width, since writing on would overwrite the next
    // column.
    int n = std::clamp(length, 0, field->len);
    std::memcpy(out, text, static_cast<size_t>(n));
    std::memset(out + n, ' ', static_cast<size_t>(field->len - n));
    field->data->changed = true;
}

// At most 256 characters of `text` are looked at, and a null text blanks the column.
void f4assign(Field4* field, const char* text) {
    f4assign_n(field, text, text != nullptr ? static_cast<int>(strnlen(text, 256)) : 0);
}

void f4blank(Field4* field) { f4assign_n(field, "", 0); }

double f4double(Field4* field) {
    return expr::parse_number(std::string_view(column(field), static_cast<size_t>(field->len)));
}

// Fractions are cut towards zero, so -3.7 gives -3. Values outside the 32-bit range stop at its
// ends, because converting them directly would be undefined.
int32_t f4long(Field4* field) {
    double value = f4double(field);
    // Written as a negated comparison so that a NaN also enters here and gives 0.
    if (!(value > -2147483648.0)) return value < 0 ? INT32_MIN : 0;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

int f4true(Field4* field) { return expr::logical_true(column(field)[0]) ? 1 : 0; }

void f4assign_double(Field4* field, double value) {
    char text[352];
    // Infinity and NaN have no digits to store; a length one above the column's width makes
    // put_right_aligned fill it with asterisks.
    int length = std::isfinite(value)
                     ? std::snprintf(text, sizeof text, "%.*f", field->dec, value)
                     : field->len + 1;
    put_right_aligned(field, text, std::min(length, static_cast<int>(sizeof text) - 1));
}

void f4assign_long(Field4* field, int32_t value) {
    // A column with decimals shows them for whole numbers too: 7 in a column of width 6 with 2
    // decimals becomes "  7.00".
    if (field->dec > 0) return f4assign_double(field, value);
    char text[16];
    int length = std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    put_right_aligned(field, text, length);
}

void f4assign_logical(Field4* field, int value) { f4assign_n(field, value ? "T" : "F", 1); }

}  // namespace dbase
