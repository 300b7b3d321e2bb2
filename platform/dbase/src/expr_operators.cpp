/*
 * Implements the operators as tree nodes that own their operands and compute by asking them for
 * values. The make_ factories check operand types and sizes when the tree is built, so the nodes
 * evaluate without checks of their own. Comparisons of text need somewhere to put both sides, so
 * make_comparison reserves slices in the ScratchPlan and the node keeps their offsets into
 * EvalContext's scratch. Factories expect non-null operands.
 */
#include "expr_operators.h"

#include "dbase/error_codes.h"
#include "expr_leaves.h"
#include "expr_values.h"

#include <algorithm>

namespace dbase::expr {

namespace {

class Concatenation final : public Node {
public:
    // The base class is initialised before the members, so both pointers still hold their nodes
    // when the sizes are read. The right side may start as late as left width and then needs its
    // whole capacity: a left of width 3 and capacity 10 with a right of 4 and 4 gives width 7 and
    // capacity max(10, 7) = 10.
    Concatenation(NodePtr left, NodePtr right)
        : Node(Type::Character, left->width() + right->width(),
               std::max(left->capacity(), left->width() + right->capacity())),
          left_(std::move(left)), right_(std::move(right)) {}

    int text(const EvalContext& ctx, char* out) const override {
        // The left text must be written first: its real length, which may be less than its width,
        // decides where the right one starts, and its work space may cover bytes that the right
        // side then overwrites.
        const int length = left_->text(ctx, out);
        return length + right_->text(ctx, out + length);
    }

private:
    NodePtr left_, right_;
};

class Sum final : public Node {
public:
    Sum(NodePtr left, NodePtr right)
        : Node(Type::Numeric, 0, 0), left_(std::move(left)), right_(std::move(right)) {}

    double number(const EvalContext& ctx) const override {
        return left_->number(ctx) + right_->number(ctx);
    }

private:
    NodePtr left_, right_;
};

class Negation final : public Node {
public:
    explicit Negation(NodePtr operand) : Node(Type::Numeric, 0, 0), operand_(std::move(operand)) {}

    double number(const EvalContext& ctx) const override { return -operand_->number(ctx); }

private:
    NodePtr operand_;
};

// `order` is negative, zero or positive, as compare_inexact gives it for left against right.
bool holds(TokenKind op, int order) noexcept {
    switch (op) {
    case TokenKind::Equal:
    case TokenKind::ExactEqual: return order == 0;
    case TokenKind::NotEqual: return order != 0;
    case TokenKind::Less: return order < 0;
    case TokenKind::Greater: return order > 0;
    case TokenKind::LessEqual: return order <= 0;
    default: return order >= 0;  // GreaterEqual
    }
}

// Texts are written into two slices of the work area and compared there.
class TextComparison final : public Node {
public:
    TextComparison(TokenKind op, NodePtr left, NodePtr right, int left_at, int right_at)
        : Node(Type::Logical, 0, 0), op_(op), left_(std::move(left)), right_(std::move(right)),
          left_at_(left_at), right_at_(right_at) {}

    bool logical(const EvalContext& ctx) const override {
        char* left_text = ctx.scratch + left_at_;
        char* right_text = ctx.scratch + right_at_;
        const std::string_view left(left_text, static_cast<std::size_t>(left_->text(ctx, left_text)));
        const std::string_view right(right_text, static_cast<std::size_t>(right_->text(ctx, right_text)));
        // Only == goes to equal_exact, which ignores trailing blanks. With = the right side may be
        // a mere beginning of the left: "Smith" = "Sm" holds, but "Sm" = "Smith" does not, so the
        // operands must not be swapped.
        if (op_ == TokenKind::ExactEqual) return equal_exact(left, right);
        return holds(op_, compare_inexact(left, right));
    }

private:
    TokenKind op_;
    NodePtr left_, right_;
    int left_at_, right_at_;
};

// Numbers, and dates by their day numbers.
class NumberComparison final : public Node {
public:
    NumberComparison(TokenKind op, NodePtr left, NodePtr right)
        : Node(Type::Logical, 0, 0), op_(op), left_(std::move(left)), right_(std::move(right)) {}

    bool logical(const EvalContext& ctx) const override {
        const double l = left_->number(ctx);
        const double r = right_->number(ctx);
        // A blank or invalid date counts as day 0, so it equals another blank date and sorts
        // before a valid one of the present era.
        return holds(op_, l < r ? -1 : (l > r ? 1 : 0));
    }

private:
    TokenKind op_;
    NodePtr left_, right_;
};

class Conjunction final : public Node {
public:
    Conjunction(bool is_or, NodePtr left, NodePtr right)
        : Node(Type::Logical, 0, 0), or_(is_or), left_(std::move(left)), right_(std::move(right)) {}

    bool logical(const EvalContext& ctx) const override {
        // The right operand is evaluated only when the left one has not settled the answer.
        return or_ ? left_->logical(ctx) || right_->logical(ctx)
                   : left_->logical(ctx) && right_->logical(ctx);
    }

private:
    bool or_;
    NodePtr left_, right_;
};

class Inversion final : public Node {
public:
    explicit Inversion(NodePtr operand) : Node(Type::Logical, 0, 0), operand_(std::move(operand)) {}

    bool logical(const EvalContext& ctx) const override { return !operand_->logical(ctx); }

private:
    NodePtr operand_;
};

NodePtr type_error(int& error) {
    error = e4type_sub;
    return nullptr;
}

}  // namespace

NodePtr make_plus(NodePtr left, NodePtr right, int& error) {
    if (left->type() != right->type()) return type_error(error);
    if (left->type() == Type::Numeric) return std::make_unique<Sum>(std::move(left), std::move(right));
    if (left->type() != Type::Character) return type_error(error);
    // The same sum as in Concatenation's capacity. The left capacity needs no test here because
    // the parser has already passed each operand through its own limit.
    if (left->width() + right->capacity() > kMaxTextWidth) {
        error = e4overflow;
        return nullptr;
    }
    return std::make_unique<Concatenation>(std::move(left), std::move(right));
}

NodePtr make_negate(NodePtr operand, int& error) {
    if (operand->type() != Type::Numeric) return type_error(error);
    double value = 0;
    // Folding keeps -5 a constant that constant_value() recognises; a Negation node would hide it
    // from functions that need a constant argument.
    if (constant_value(*operand, value)) return make_number_constant(-value);
    return std::make_unique<Negation>(std::move(operand));
}

NodePtr make_comparison(TokenKind op, NodePtr left, NodePtr right, ScratchPlan& plan, int& error) {
    // A comparison gives a Logical, which is refused as an operand here, so A = B = C fails with a
    // type error at the second operator.
    if (left->type() != right->type() || left->type() == Type::Logical) return type_error(error);
    if (left->type() != Type::Character)
        return std::make_unique<NumberComparison>(op, std::move(left), std::move(right));
    // The slices are sized by capacity, not width, because text() may use the larger space while
    // it works. Each comparison gets slices of its own, so one nested inside an operand cannot
    // overwrite the outer one's text.
    const int left_at = plan.reserve(left->capacity());
    const int right_at = plan.reserve(right->capacity());
    if (left_at < 0 || right_at < 0) {
        error = e4overflow;
        return nullptr;
    }
    return std::make_unique<TextComparison>(op, std::move(left), std::move(right), left_at, right_at);
}

NodePtr make_logical(TokenKind op, NodePtr left, NodePtr right, int& error) {
    if (left->type() != Type::Logical || right->type() != Type::Logical) return type_error(error);
    return std::make_unique<Conjunction>(op == TokenKind::Or, std::move(left), std::move(right));
}

NodePtr make_not(NodePtr operand, int& error) {
    if (operand->type() != Type::Logical) return type_error(error);
    return std::make_unique<Inversion>(std::move(operand));
}

}  // namespace dbase::expr
