/*
 * Builds and evaluates the nodes for function calls in expressions. make_call finds the name in a
 * table and passes the parsed arguments to a builder, which checks them and moves them into a
 * Node, or returns null with the error set. At evaluation most text nodes let their argument write
 * straight into the caller's buffer and then rework it in place. That is why a node has both a
 * width, the longest text it yields, and a capacity, the room its arguments need while it works.
 */
#include "expr_functions.h"

#include "dbase/error_codes.h"
#include "expr_leaves.h"
#include "expr_values.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dbase::expr {

namespace {

// A position or count argument as an int, safe for any value the argument may take.
int to_count(double value) noexcept {
    // Written as a negated comparison so that NaN also gives 0. Large values are capped before the
    // cast, which is undefined for a double outside int's range; the cap stays one above
    // kMaxTextWidth, so it still counts as past the end of a text of that width.
    if (!(value > 0)) return 0;
    return value >= kMaxTextWidth ? kMaxTextWidth + 1 : static_cast<int>(value);
}

class Upper final : public Node {
public:
    // The base is initialised before arg_, so the width and capacity are read while arg still owns
    // its node. The other nodes here rely on the same order.
    explicit Upper(NodePtr arg) : Node(Type::Character, arg->width(), arg->capacity()), arg_(std::move(arg)) {}

    int text(const EvalContext& ctx, char* out) const override {
        const int length = arg_->text(ctx, out);
        std::transform(out, out + length, out, upper_ascii);
        return length;
    }

private:
    NodePtr arg_;
};

// TRIM and RTRIM drop trailing blanks, LTRIM leading ones. The width stays the argument's, as
// the key of TRIM(A)+B is as long as A and B together.
class Trim final : public Node {
public:
    Trim(NodePtr arg, bool leading)
        : Node(Type::Character, arg->width(), arg->capacity()), arg_(std::move(arg)), leading_(leading) {}

    int text(const EvalContext& ctx, char* out) const override {
        int length = arg_->text(ctx, out);
        if (!leading_) {
            while (length > 0 && out[length - 1] == ' ') --length;
            return length;
        }
        int first = 0;
        while (first < length && out[first] == ' ') ++first;
        // Source and target overlap, so memcpy would not do.
        std::memmove(out, out + first, static_cast<std::size_t>(length - first));
        return length - first;
    }

private:
    NodePtr arg_;
    bool leading_;
};

// SUBSTR(text, start [, count]); start counts from 1. With constant positions the width is the
// part's length, else the text's.
class Substring final : public Node {
public:
    // The capacity covers the whole argument, however short the part, because text() first writes
    // all of it into the buffer.
    Substring(int width, NodePtr arg, NodePtr start, NodePtr count)
        : Node(Type::Character, width, std::max(width, arg->capacity())), arg_(std::move(arg)),
          start_(std::move(start)), count_(std::move(count)) {}

    int text(const EvalContext& ctx, char* out) const override {
        const int length = arg_->text(ctx, out);
        // A start below 1 counts as 1. For SUBSTR(A, 3, 4) on a 10-byte text, skip is 2, 8 bytes
        // remain, and the width and count cut the part to 4.
        const int skip = std::max(to_count(start_->number(ctx)), 1) - 1;
        if (skip >= length) return 0;
        int part = std::min(length - skip, width());
        if (count_) part = std::min(part, to_count(count_->number(ctx)));
        std::memmove(out, out + skip, static_cast<std::size_t>(part));
        return part;
    }

private:
    NodePtr arg_, start_, count_;
};

// STR: the text fills the full length, so width and capacity are the same.
class NumberText final : public Node {
public:
    NumberText(NodePtr arg, int length, int decimals)
        : Node(Type::Character, length, length), arg_(std::move(arg)), decimals_(decimals) {}

    int text(const EvalContext& ctx, char* out) const override {
        format_number(arg_->number(ctx), width(), decimals_, out);
        return width();
    }

private:
    NodePtr arg_;
    int decimals_;
};

// VAL reads its argument's text in its own slice of the work area.
class TextValue final : public Node {
public:
    TextValue(NodePtr arg, int at) : Node(Type::Numeric, 0, 0), arg_(std::move(arg)), at_(at) {}

    // A numeric result has no output buffer, so the argument's text goes to ctx.scratch, at the
    // offset that text_value reserved when the expression was built.
    double number(const EvalContext& ctx) const override {
        char* text = ctx.scratch + at_;
        return parse_number({text, static_cast<std::size_t>(arg_->text(ctx, text))});
    }

private:
    NodePtr arg_;
    int at_;
};

// DTOS: a date's text form, which date nodes already give.
class DateText final : public Node {
public:
    explicit DateText(NodePtr arg) : Node(Type::Character, 8, 8), arg_(std::move(arg)) {}

    int text(const EvalContext& ctx, char* out) const override { return arg_->text(ctx, out); }

private:
    NodePtr arg_;
};

// IIF(condition, a, b); a text result is padded to the wider branch so that keys keep their
// layout whichever branch is taken.
class Choice final : public Node {
public:
    // Either branch writes directly into the caller's buffer, so the capacity is the largest of
    // both widths and both capacities.
    Choice(NodePtr condition, NodePtr yes, NodePtr no)
        : Node(yes->type(), std::max(yes->width(), no->width()),
               std::max({yes->width(), no->width(), yes->capacity(), no->capacity()})),
          condition_(std::move(condition)), yes_(std::move(yes)), no_(std::move(no)) {}

    int text(const EvalContext& ctx, char* out) const override {
        const int length = branch(ctx).text(ctx, out);
        // With branches 1 and 3 bytes wide, the shorter text gets two blanks. This needs a branch
        // to return no more bytes than its width.
        std::memset(out + length, ' ', static_cast<std::size_t>(width() - length));
        return width();
    }
    double number(const EvalContext& ctx) const override { return branch(ctx).number(ctx); }
    bool logical(const EvalContext& ctx) const override { return branch(ctx).logical(ctx); }

private:
    const Node& branch(const EvalContext& ctx) const { return condition_->logical(ctx) ? *yes_ : *no_; }

    NodePtr condition_, yes_, no_;
};

class Deleted final : public Node {
public:
    Deleted() : Node(Type::Logical, 0, 0) {}

    // Byte 0 of the record is the deletion flag; anything but '*' reads as not deleted.
    bool logical(const EvalContext& ctx) const override { return ctx.record[0] == '*'; }
};

// What a builder works with. It is passed by value but holds references, so moved arguments,
// reserved scratch space and the error code all act on make_call's own objects.
struct Call {
    std::vector<NodePtr>& args;
    ScratchPlan& plan;
    int& error;

    NodePtr fail(int code) {
        error = code;
        return nullptr;
    }
    bool arity(std::size_t least, std::size_t most) {
        if (args.size() >= least && args.size() <= most) return true;
        error = e4num_parms;
        return false;
    }
    // Indexes args unchecked, so arity() has to succeed first and an optional argument needs a
    // size test before this.
    bool typed(std::size_t index, Type type) {
        if (args[index]->type() == type) return true;
        error = e4type_sub;
        return false;
    }
    // A constant argument in [least, most] (absent: `fallback`); false with e4unrec_value else.
    bool constant(std::size_t index, int least, int most, int fallback, int& value) {
        value = fallback;
        if (index >= args.size()) return true;
        double number = 0;
        // The range is tested on the double before the cast, in a form that also rejects NaN. A
        // fraction within the range is cut off, so 10.7 becomes 10.
        if (!constant_value(*args[index], number) || !(number >= least && number <= most)) {
            error = e4unrec_value;
            return false;
        }
        value = static_cast<int>(number);
        return true;
    }
};

NodePtr upper(Call c) {
    if (!c.arity(1, 1) || !c.typed(0, Type::Character)) return nullptr;
    return std::make_unique<Upper>(std::move(c.args[0]));
}

NodePtr trim_right(Call c) {
    if (!c.arity(1, 1) || !c.typed(0, Type::Character)) return nullptr;
    return std::make_unique<Trim>(std::move(c.args[0]), false);
}

NodePtr trim_left(Call c) {
    if (!c.arity(1, 1) || !c.typed(0, Type::Character)) return nullptr;
    return std::make_unique<Trim>(std::move(c.args[0]), true);
}

NodePtr substring(Call c) {
    if (!c.arity(2, 3) || !c.typed(0, Type::Character) || !c.typed(1, Type::Numeric)) return nullptr;
    if (c.args.size() == 3 && !c.typed(2, Type::Numeric)) return nullptr;
    int width = c.args[0]->width();
    double start = 0, count = 0;
    // The width must be known before any record is read. For a 10-byte text a constant start of 3
    // leaves 8, and a constant count of 4 makes it 4; a start of 12 gives 0. When the start
    // varies, the width stays 10 even with a constant count, which then limits the text only at
    // evaluation.
    if (constant_value(*c.args[1], start)) {
        width = std::max(width - (std::max(to_count(start), 1) - 1), 0);
        if (c.args.size() == 3 && constant_value(*c.args[2], count)) width = std::min(width, to_count(count));
    }
    NodePtr count_arg = c.args.size() == 3 ? std::move(c.args[2]) : nullptr;
    return std::make_unique<Substring>(width, std::move(c.args[0]), std::move(c.args[1]), std::move(count_arg));
}

NodePtr number_text(Call c) {
    if (!c.arity(1, 3) || !c.typed(0, Type::Numeric)) return nullptr;
    int length = 0, decimals = 0;
    // The length is settled first because it is the upper limit for the decimals: STR(A) gives 10
    // and 0, while STR(A, 5, 6) fails with e4unrec_value.
    if (!c.constant(1, 1, 255, 10, length) || !c.constant(2, 0, length, 0, decimals)) return nullptr;
    return std::make_unique<NumberText>(std::move(c.args[0]), length, decimals);
}

NodePtr text_value(Call c) {
    if (!c.arity(1, 1) || !c.typed(0, Type::Character)) return nullptr;
    // Reserves the capacity rather than the width, since the argument may use that much while it
    // builds its text. It must run before the argument is moved away below.
    const int at = c.plan.reserve(c.args[0]->capacity());
    if (at < 0) return c.fail(e4overflow);
    return std::make_unique<TextValue>(std::move(c.args[0]), at);
}

NodePtr date_text(Call c) {
    if (!c.arity(1, 1) || !c.typed(0, Type::Date)) return nullptr;
    return std::make_unique<DateText>(std::move(c.args[0]));
}

NodePtr choice(Call c) {
    // Both branches must share one type, because the node takes its type from the first and
    // forwards each evaluation to whichever is chosen.
    if (!c.arity(3, 3) || !c.typed(0, Type::Logical) || !c.typed(2, c.args[1]->type())) return nullptr;
    return std::make_unique<Choice>(std::move(c.args[0]), std::move(c.args[1]), std::move(c.args[2]));
}

NodePtr deleted(Call c) {
    if (!c.arity(0, 0)) return nullptr;
    return std::make_unique<Deleted>();
}

struct Function {
    std::string_view name;
    NodePtr (*build)(Call);
};

// Searched from the top, and the first match is used. A new function needs a row here and a
// builder that sets the error whenever it returns null.
constexpr Function kFunctions[] = {
    {"UPPER", upper},         {"TRIM", trim_right}, {"RTRIM", trim_right}, {"LTRIM", trim_left},
    {"SUBSTR", substring},    {"STR", number_text}, {"VAL", text_value},   {"DTOS", date_text},
    {"IIF", choice},          {"DELETED", deleted},
};

}  // namespace

NodePtr make_call(std::string_view name, std::vector<NodePtr> args, ScratchPlan& plan, int& error) {
    for (const Function& function : kFunctions)
        if (same_name(name, function.name)) return function.build(Call{args, plan, error});
    error = e4unrec_function;
    return nullptr;
}

}  // namespace dbase::expr
