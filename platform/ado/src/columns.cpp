/*
 * Works out from a prepared statement how SQLite would convert and compare the values of each
 * result column, so that rows already read can be searched in memory. The description is taken
 * from the statement and its database handle, and afterwards needs neither. A comparison first
 * converts the wanted value by the column's affinity, then compares by kind, and applies the
 * collation to texts alone. Column names are turned into Windows-1252, while table and origin
 * names stay UTF-8.
 */
#include "columns.h"

#include <sqlite3.h>
#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "ado/text_codec.h"

namespace ado::detail {
namespace {

// Ignores the case of letters; the loop bound keeps each comparison inside the view, which need
// not end in a NUL.
bool contains(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (::strncasecmp(text.data() + i, word.data(), word.size()) == 0) return true;
    }
    return false;
}

// A collation other than these two, such as one an application registers, is treated as Binary.
Collation collation_named(const char* name) {
    if (name == nullptr) return Collation::Binary;
    if (::strcasecmp(name, "NOCASE") == 0) return Collation::NoCase;
    if (::strcasecmp(name, "RTRIM") == 0) return Collation::RTrim;
    return Collation::Binary;
}

// A text that reads wholly as a number (blanks around it allowed), as the engine converts a
// text for a column of numeric affinity.
bool as_number(const std::string& text, Cell& number) {
    const char* begin = text.c_str();
    if (text.size() != std::char_traits<char>::length(begin)) return false;  // holds a NUL
    char* end = nullptr;
    // strtoll reports overflow through errno, so it is cleared first. "12" gives Integer 12;
    // "12.5" stops at the point and "9223372036854775808" overflows, so both go on to strtod and
    // become Real.
    errno = 0;
    long long whole = std::strtoll(begin, &end, 10);
    auto rest_is_blank = [](const char* p) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        return *p == '\0';
    };
    if (end != begin && errno == 0 && rest_is_blank(end)) {
        number = Cell::Integer(whole);
        return true;
    }
    errno = 0;
    double real = std::strtod(begin, &end);
    // strtod also accepts infinities, NaN and hexadecimal, which SQLite does not read as numbers
    // when it converts a text, so those spellings are turned down here.
    if (end == begin || !rest_is_blank(end) || contains(text, "inf") || contains(text, "nan") ||
        contains(text, "0x"))
        return false;
    number = Cell::Real(real);
    return true;
}

std::string number_text(const Cell& number) {
    if (number.kind == CellKind::Integer) return std::to_string(number.integer);
    char buffer[64];
    // The "!" flag keeps a digit after the decimal point, so Real 2 becomes "2.0" while Integer 2
    // becomes "2", as SQLite writes them.
    sqlite3_snprintf(sizeof buffer, buffer, "%!.15g", number.real);
    return buffer;
}

// The value looked for, converted as the column's affinity converts an operand.
Cell with_affinity(const Cell& wanted, Affinity affinity) {
    const bool numeric = affinity == Affinity::Integer || affinity == Affinity::Real ||
                         affinity == Affinity::Numeric;
    Cell converted;
    // A text that is no number stays Text and so matches no numeric value later; Null and Blob
    // operands pass through unchanged.
    if (numeric && wanted.kind == CellKind::Text && as_number(wanted.bytes, converted)) return converted;
    if (affinity == Affinity::Text && (wanted.kind == CellKind::Integer || wanted.kind == CellKind::Real))
        return Cell::Text(number_text(wanted));
    return wanted;
}

// Under RTrim "ab  " equals "ab", but only spaces are dropped, not tabs. The sizes are compared
// after that trimming, since before it they may rightly differ.
bool texts_equal(std::string_view a, std::string_view b, Collation collation) {
    if (collation == Collation::RTrim) {
        while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
        while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
    }
    if (a.size() != b.size()) return false;
    if (collation != Collation::NoCase) return a == b;
    for (size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Only ASCII bytes are folded; the bytes of a longer UTF-8 character must match exactly,
        // so an accented capital differs from its small letter, as under SQLite's NOCASE.
        if (x < 0x80) x = static_cast<unsigned char>(std::tolower(x));
        if (y < 0x80) y = static_cast<unsigned char>(std::tolower(y));
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// The order of the tests decides when several words occur: "FLOATING POINT" contains "INT" and is
// Integer, although "FLOA" occurs too. "DECIMAL(10,2)" matches no word and ends as Numeric, and an
// empty type gives None.
Affinity AffinityOfDeclaredType(std::string_view declared) {
    // The engine's own rules, in their order.
    if (contains(declared, "INT")) return Affinity::Integer;
    if (contains(declared, "CHAR") || contains(declared, "CLOB") || contains(declared, "TEXT"))
        return Affinity::Text;
    if (declared.empty() || contains(declared, "BLOB")) return Affinity::None;
    if (contains(declared, "REAL") || contains(declared, "FLOA") || contains(declared, "DOUB"))
        return Affinity::Real;
    return Affinity::Numeric;
}

std::shared_ptr<const Columns> DescribeColumns(sqlite3_stmt* stmt, int first) {
    auto columns = std::make_shared<Columns>();
    const int count = sqlite3_column_count(stmt);
    sqlite3* db = sqlite3_db_handle(stmt);
    for (int i = first; i < count; ++i) {
        ColumnInfo column;
        const char* name = sqlite3_column_name(stmt, i);
        column.name = Windows1252FromUtf8(name == nullptr ? "" : name);
        const char* declared = sqlite3_column_decltype(stmt, i);
        // An expression has no declared type, so it gets the affinity None and values compared
        // with it are not converted.
        column.affinity = AffinityOfDeclaredType(declared == nullptr ? "" : declared);
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* origin = sqlite3_column_origin_name(stmt, i);
        const char* schema = sqlite3_column_database_name(stmt, i);
        // A computed column has no table or origin; its names stay empty and its collation Binary.
        // SQLite offers these lookups only when built with SQLITE_ENABLE_COLUMN_METADATA.
        if (table != nullptr && origin != nullptr) {
            column.table = table;
            column.origin = origin;
            const char* collation = nullptr;
            if (sqlite3_table_column_metadata(db, schema, table, origin, nullptr, &collation, nullptr,
                                              nullptr, nullptr) == SQLITE_OK)
                column.collation = collation_named(collation);
        }
        columns->push_back(std::move(column));
    }
    return columns;
}

// The exact pass comes first so that names differing only in case can both be reached: with
// columns "ID" and "id", "id" gives 1 and "Id" gives 0. Among equal names the leftmost wins.
int FindColumn(const Columns& columns, std::string_view name) {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == name) return static_cast<int>(i);  // the usual spelling
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string& candidate = columns[i].name;
        if (candidate.size() == name.size() && ::strncasecmp(candidate.data(), name.data(), name.size()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool EqualsAsColumnCompares(const ColumnInfo& column, const Cell& value, const Cell& wanted) {
    const Cell operand = with_affinity(wanted, column.affinity);
    if (value.kind == CellKind::Null || operand.kind == CellKind::Null) return false;
    const bool value_number = value.kind == CellKind::Integer || value.kind == CellKind::Real;
    const bool operand_number = operand.kind == CellKind::Integer || operand.kind == CellKind::Real;
    if (value_number && operand_number) {
        // Integers are compared as such because a double cannot tell 9007199254740992 from
        // 9007199254740993.
        if (value.kind == CellKind::Integer && operand.kind == CellKind::Integer)
            return value.integer == operand.integer;
        const double a = value.kind == CellKind::Integer ? static_cast<double>(value.integer) : value.real;
        const double b = operand.kind == CellKind::Integer ? static_cast<double>(operand.integer) : operand.real;
        return a == b;
    }
    // A number never equals a text or a blob once the affinity has been applied; past the blob
    // test below, both sides are Text.
    if (value.kind != operand.kind) return false;
    if (value.kind == CellKind::Blob) return value.bytes == operand.bytes;
    return texts_equal(value.bytes, operand.bytes, column.collation);
}

}  // namespace ado::detail
