/*
 * Implements the bottom nodes of an expression tree, which read a field from the record buffer or
 * hand back a fixed value. make_column picks a reader class from the column's type letter, and the
 * nodes above then pull values through text(), number() or logical(). A column node keeps its
 * place in the record, not the data, so one tree can be evaluated on record after record through
 * EvalContext.
 */
#include "expr_leaves.h"

#include "dbase/error_codes.h"
#include "expr_values.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace dbase::expr {

namespace {

std::string_view column_text(const EvalContext& ctx, int offset, int length) noexcept {
    return {ctx.record + offset, static_cast<std::size_t>(length)};
}

class CharacterColumn final : public Node {
public:
    // Capacity equals width because the copy needs no extra work space. Trailing blanks of the
    // field stay part of the value.
    CharacterColumn(int offset, int length)
        : Node(Type::Character, length, length), offset_(offset) {}

    int text(const EvalContext& ctx, char* out) const override {
        std::memcpy(out, ctx.record + offset_, static_cast<std::size_t>(width()));
        return width();
    }

private:
    int offset_;
};

class NumericColumn final : public Node {
public:
    NumericColumn(int offset, int length) : Node(Type::Numeric, 0, 0), offset_(offset), length_(length) {}

    double number(const EvalContext& ctx) const override {
        return parse_number(column_text(ctx, offset_, length_));
    }

private:
    int offset_;
    int length_;
};

// Dates are stored as YYYYMMDD; a wider date column (the SQL layer writes 17 characters of
// date and time) begins with the same eight.
class DateColumn final : public Node {
public:
    // A 17-character column is cut to 8 here. A 6-character one keeps 6, so text() adds two blanks
    // and number() gives 0, since julian_day needs eight characters.
    DateColumn(int offset, int length)
        : Node(Type::Date, 8, 8), offset_(offset), length_(std::min(length, 8)) {}

    int text(const EvalContext& ctx, char* out) const override {
        std::memcpy(out, ctx.record + offset_, static_cast<std::size_t>(length_));
        std::memset(out + length_, ' ', static_cast<std::size_t>(8 - length_));
        return 8;
    }
    double number(const EvalContext& ctx) const override {
        return julian_day(column_text(ctx, offset_, length_));
    }

private:
    int offset_;
    int length_;
};

class LogicalColumn final : public Node {
public:
    // A column of length zero owns no byte at its offset, so it reads as false instead of taking a
    // neighbouring field's byte.
    LogicalColumn(int offset, int length)
        : Node(Type::Logical, 0, 0), offset_(offset), present_(length > 0) {}

    bool logical(const EvalContext& ctx) const override {
        return present_ && logical_true(ctx.record[offset_]);
    }

private:
    int offset_;
    bool present_;
};

class TextConstant final : public Node {
public:
    // The node owns a copy of the text, so it does not depend on the expression's source after
    // parsing. The width is not limited here; Parser::checked refuses a constant that is too wide.
    explicit TextConstant(std::string_view text)
        : Node(Type::Character, static_cast<int>(text.size()), static_cast<int>(text.size())),
          text_(text) {}

    int text(const EvalContext&, char* out) const override {
        std::memcpy(out, text_.data(), text_.size());
        return width();
    }

private:
    std::string text_;
};

class NumberConstant final : public Node {
public:
    explicit NumberConstant(double value) : Node(Type::Numeric, 0, 0), value_(value) {}

    double number(const EvalContext&) const override { return value_; }
    double value() const noexcept { return value_; }

private:
    double value_;
};

}  // namespace

// Evaluation reads at record + offset, so a column must lie inside the record buffer that
// EvalContext brings.
NodePtr make_column(const Column& column, int& error) {
    if (column.length < 0 || column.offset < 0) {
        error = e4parm;
        return nullptr;
    }
    switch (column.type) {
    case 'C':
        if (column.length > kMaxTextWidth) {
            error = e4overflow;
            return nullptr;
        }
        return std::make_unique<CharacterColumn>(column.offset, column.length);
    case 'N':
    case 'F': return std::make_unique<NumericColumn>(column.offset, column.length);
    case 'D': return std::make_unique<DateColumn>(column.offset, column.length);
    case 'L': return std::make_unique<LogicalColumn>(column.offset, column.length);
    default: error = e4type_sub; return nullptr;
    }
}

NodePtr make_text_constant(std::string_view text) { return std::make_unique<TextConstant>(text); }

NodePtr make_number_constant(double value) { return std::make_unique<NumberConstant>(value); }

bool constant_value(const Node& node, double& value) noexcept {
    // A plain 5 qualifies, and so does -5 because make_negate folds it, but 2+3 is a Sum node: the
    // answer is false and `value` stays untouched.
    const auto* constant = dynamic_cast<const NumberConstant*>(&node);
    if (constant == nullptr) return false;
    value = constant->value();
    return true;
}

}  // namespace dbase::expr
