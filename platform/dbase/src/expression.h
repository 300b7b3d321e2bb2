// The dBASE expression language of index keys and filters, compiled once against the columns
// of one data file and evaluated on raw record buffers. Private to the engine: callers reach
// it through expr4parse / expr4true / expr4free and through the index tags.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace dbase::expr {

enum class Type { Character, Numeric, Date, Logical };

// One column of the record buffer as the data file's header describes it.
// `offset` counts from the start of the record, whose byte 0 is the deleted flag ('*' or ' ').
struct Column {
    std::string name;  // upper case, as stored in the header
    char type;         // 'C', 'N', 'F', 'L', 'D'
    int length;
    int decimals;
    int offset;
};

class Expression {
public:
    virtual ~Expression() = default;

    // Compiles `source` over `columns` (names matched without regard to case).
    // Answers null and sets `error` to one of the e4 expression codes on a bad expression.
    static std::unique_ptr<Expression> compile(std::string_view source,
                                               std::span<const Column> columns, int& error);

    virtual Type type() const noexcept = 0;
    // Fixed width of a Character result (the key length of a character tag); 8 for a Date;
    // 8 (a double) for a Numeric; 1 for a Logical.
    virtual int length() const noexcept = 0;

    // Evaluation on one record buffer. None of these allocates per call.
    // Character: writes exactly length() bytes (blank padded) to `out`; Date: its text YYYYMMDD;
    // Numeric and Logical: length() blanks. One expression is evaluated by one thread at a time.
    virtual void eval_text(const char* record, char* out) const = 0;
    // Numeric: the value; Date: the Julian day number (0 for a blank date).
    virtual double eval_number(const char* record) const = 0;
    // Logical: the value.
    virtual bool eval_logical(const char* record) const = 0;
};

}  // namespace dbase::expr
