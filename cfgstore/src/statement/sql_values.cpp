// Parameters and literals as values, compared with and assigned to columns by the column's
// dBASE type.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "statement/sql_run.h"

namespace {

bool is_number(const SqlValue& v) {
    return v.kind == SqlValue::INTEGER || v.kind == SqlValue::DOUBLE ||
           v.kind == SqlValue::NUMBER_LITERAL;
}
bool is_text(const SqlValue& v) {
    return v.kind == SqlValue::TEXT || v.kind == SqlValue::STRING_LITERAL;
}

// Kinds other than INTEGER and DOUBLE are read from their text: "12abc" gives 12, and text without
// a leading number gives 0.
double number_of(const SqlValue& v) {
    switch (v.kind) {
    case SqlValue::INTEGER: return v.integer;
    case SqlValue::DOUBLE: return v.number;
    default: return std::strtod(v.text.c_str(), nullptr);
    }
}

// Text is read by strtol, so "12.9" gives 12. A double of -2.9 gives -2, and 3e9 is held at
// 2147483647.
int32_t integer_of(const SqlValue& v) {
    double value = v.kind == SqlValue::INTEGER ? v.integer
                   : v.kind == SqlValue::DOUBLE ? v.number
                                                : double(std::strtol(v.text.c_str(), nullptr, 10));
    // Cut toward zero and held within 32 bits: a huge value never overflows.
    if (std::isnan(value)) return 0;
    // NaN has to be gone by now: fmin ignores a NaN and would turn it into 2147483647.
    value = std::fmax(std::fmin(std::trunc(value), 2147483647.0), -2147483648.0);
    return int32_t(value);
}

// The text of a value as it is compared with a text column.
std::string text_of(const SqlValue& v) {
    // Null becomes empty text, which compare_text finds equal to a column of blanks.
    if (v.kind == SqlValue::NUL) return std::string();
    return v.text;
}

// Bytes compared by code; a side that ends where the other goes on is equal when the rest of
// the other is blank.
int compare_text(const char* column, size_t width, const std::string& value) {
    // A column "AB " equals the value "AB", and is less than "ABC" because the blank sorts before
    // C. Bytes are taken as unsigned, so codes from 128 up sort after ASCII.
    const size_t common = std::min(width, value.size());
    for (size_t i = 0; i < common; ++i) {
        const auto a = static_cast<unsigned char>(column[i]);
        const auto b = static_cast<unsigned char>(value[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    // At most one of these two loops has anything to do. The longer side's rest is compared with
    // blanks, so a character below the blank makes that side the lesser one.
    for (size_t i = common; i < width; ++i)
        if (column[i] != ' ') return static_cast<unsigned char>(column[i]) < ' ' ? -1 : 1;
    for (size_t i = common; i < value.size(); ++i)
        if (value[i] != ' ') return static_cast<unsigned char>(value[i]) < ' ' ? 1 : -1;
    return 0;
}

template <typename T>
int order_of(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Text is false only when it starts with F or N in either case, so the text "0" is true while the
// number 0 is false. The test for empty text must come first, because strchr also finds the
// terminating zero and would make empty text false.
bool value_truth(const SqlValue& v) {
    if (is_number(v)) return number_of(v) != 0;
    return v.text.empty() || std::strchr("FNfn", v.text[0]) == nullptr;
}

// Whole numbers are written through integer_of, so a literal 007 becomes "7" and one beyond 32
// bits is held at the limit. With a point, 2.50 becomes "2.5".
std::string number_text(const SqlValue& v) {
    char text[64];
    if (v.kind == SqlValue::INTEGER ||
        (v.kind == SqlValue::NUMBER_LITERAL && v.text.find('.') == std::string::npos))
        std::snprintf(text, sizeof text, "%d", integer_of(v));
    else
        std::snprintf(text, sizeof text, "%.15g", number_of(v));
    return text;
}

}  // namespace

// An indicator of -1 wins over everything, and text wins over the address. The pointers are read
// on each call, so the caller's current contents count.
SqlValue sql_param_value(const SV_PARAM& param) {
    SqlValue value;
    if (param.indicator && *param.indicator == -1) return value;
    if (param.text) {
        value.kind = SqlValue::TEXT;
        value.text = param.text;
        return value;
    }
    if (!param.address) return value;
    switch (param.value_type) {
    // Both types read 16 bits from the address, while SV_PARAM_LONG reads 32; the caller's
    // variable must have that size.
    case 0:
    case 1:
        value.kind = SqlValue::INTEGER;
        value.integer = *static_cast<const int16_t*>(param.address);
        break;
    case SV_PARAM_DOUBLE:
        value.kind = SqlValue::DOUBLE;
        value.number = *static_cast<const double*>(param.address);
        break;
    case SV_PARAM_LONG:
        value.kind = SqlValue::INTEGER;
        value.integer = *static_cast<const int32_t*>(param.address);
        break;
    // Any other type takes the address as a zero-terminated string.
    default:
        value.kind = SqlValue::TEXT;
        value.text = static_cast<const char*>(param.address);
    }
    return value;
}

SqlValue sql_literal_value(const SV_TOKEN& word) {
    SqlValue value;
    if (word.code == SQLW_STRING) {
        value.kind = SqlValue::STRING_LITERAL;
        // Drops the opening quote. The closing one may be absent, as SqlWords accepts a string
        // that the end of the statement cuts off. Words that are neither strings nor numbers set
        // no kind.
        std::string text = word.text.substr(1);
        if (!text.empty() && text.back() == '\'') text.pop_back();
        value.text = text;
    } else if (word.code == SQLW_NUMBER) {
        value.kind = SqlValue::NUMBER_LITERAL;
        value.text = word.text;
    }
    return value;
}

// Sets order to the sign of column against value. False means that the two cannot be compared, and
// order is then left as it was.
bool sql_compare(SV_COLUMN& column, const SqlValue& value, int& order) {
    const char* bytes = dbase::f4ptr(column.field);
    const size_t width = size_t(column.width);
    switch (column.type) {
    case 'C':
        // Against a number the column's text is read as a number, so "010" equals 10.
        if (is_number(value)) {
            order = order_of(dbase::f4double(column.field), number_of(value));
        } else {
            order = compare_text(bytes, width, text_of(value));
        }
        return true;
    case 'D':
        if (value.kind == SqlValue::INTEGER || value.kind == SqlValue::DOUBLE) return false;
        // dBASE keeps dates as year, month and day digits, so the order of the text is the order
        // of the dates.
        order = compare_text(bytes, width, text_of(value));
        return true;
    case 'N':
    case 'F':
        // Null sorts above any number, so a numeric column never equals it, even when blank.
        if (value.kind == SqlValue::NUL) {
            order = -1;
        } else if (column.sql_type == SQLW_INT || column.sql_type == SQLW_SMALLINT) {
            // The value is cut to an integer first, so a column holding 2 equals 2.9.
            order = order_of(dbase::f4long(column.field), integer_of(value));
        } else {
            order = order_of(dbase::f4double(column.field), number_of(value));
        }
        return true;
    case 'L': {
        // Only a blank logical column equals null. Otherwise the result says equal or not equal,
        // and -1 carries no order.
        const bool blank = width == 0 || bytes[0] == ' ';
        if (value.kind == SqlValue::NUL) {
            order = blank ? 0 : -1;
            return true;
        }
        const bool truth = dbase::f4true(column.field) != 0;
        order = truth == value_truth(value) ? 0 : -1;
        return true;
    }
    default: return false;
    }
}

// Callers ask this before sql_assign, whose date branch copies the value's text and has no use for
// a number.
bool sql_assignable(const SV_COLUMN& column, const SqlValue& value) {
    return column.type != 'D' || is_text(value) || value.kind == SqlValue::NUL;
}

void sql_assign(SV_COLUMN& column, const SqlValue& value) {
    dbase::Field4* field = column.field;
    if (value.kind == SqlValue::NUL) {
        if (std::strchr("CDNFL", column.type)) dbase::f4blank(field);
        return;
    }
    switch (column.type) {
    case 'C':
        // The string made by number_text lives until the end of this statement, long enough for
        // the call.
        dbase::f4assign(field, is_number(value) ? number_text(value).c_str() : value.text.c_str());
        break;
    case 'D': dbase::f4assign(field, value.text.c_str()); break;
    case 'N':
    case 'F':
        // Integers skip the conversion to double and TEXT parameters go in as written; literals
        // and doubles are assigned as doubles.
        if (value.kind == SqlValue::INTEGER) dbase::f4assign_long(field, value.integer);
        else if (value.kind == SqlValue::TEXT) dbase::f4assign(field, value.text.c_str());
        else dbase::f4assign_double(field, number_of(value));
        break;
    case 'L': dbase::f4assign_logical(field, value_truth(value) ? 1 : 0); break;
    default: break;
    }
}
